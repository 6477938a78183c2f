// What the suites of the application's windows share: a clean settings store and registry,
// the built component library, the scripted modal seam, the main window as the program's
// default instance, and a clean slate of windows after each test.
#pragma once

#include "MainForm.h"
#include "ScriptedModalSeam.h"
#include "TestSupport.h"
#include "component/ComRuntime.h"
#include "forms/FormInstance.h"

#include <QApplication>
#include <QDropEvent>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QMimeData>
#include <QPointer>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>
#include <algorithm>
#include <memory>

namespace testsupport {

class AppWindows {
public:
    // Once per suite.
    bool setUp() {
        if (!m_config.isValid() || !m_registry.isValid())
            return false;
        QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, m_config.path());
        if (qEnvironmentVariableIsEmpty("TWK_REGISTRY_DIR"))
            useRegistryFolder(m_registry.path());
        useBuiltLibrary();
        return true;
    }

    // Before each test.
    bool begin() {
        QSettings("Tarnwick", "Tarnwick").clear();
        files = std::make_unique<QTemporaryDir>();
        seam = std::make_unique<forms::ScriptedModalSeam>();
        return files->isValid();
    }

    // After each test: every window goes, whatever the test left open.
    void end() {
        closeAllWindows();
        seam.reset();
        files.reset();
        com::clearManifest();
        useBuiltLibrary();
    }

    static void closeAllWindows() {
        while (QWidget* popup = QApplication::activePopupWidget())
            popup->close();
        // Deleting one window may delete others (its menus): hold the windows by guarded pointers.
        QList<QPointer<QWidget>> windows;
        for (QWidget* window : QApplication::topLevelWidgets())
            if (!window->parentWidget())
                windows << window;
        for (const QPointer<QWidget>& window : windows)
            delete window.data();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    // The program's main window, shown and active.
    [[nodiscard]] static MainForm* showMain() {
        MainForm* main = forms::FormInstance<MainForm>::show();
        return QTest::qWaitForWindowActive(main) ? main : nullptr;
    }

    // Lets a closed window's deferred deletion run, as the event loop would.
    static void settle() {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QCoreApplication::processEvents();
    }

    QString path(const QString& name) const { return files->filePath(name); }

    qsizetype fileQuestions() const {
        return std::count_if(seam->asked().begin(), seam->asked().end(), [](const auto& asked) {
            return asked.kind == forms::ScriptedModalSeam::Asked::File;
        });
    }
    qsizetype messages() const {
        return std::count_if(seam->asked().begin(), seam->asked().end(), [](const auto& asked) {
            return asked.kind == forms::ScriptedModalSeam::Asked::Message;
        });
    }

    // The questions asked, each as one line: "file Save <filter>", "file Folder ",
    // "choice <label>" or "message <text>".
    QStringList questions() const {
        QStringList lines;
        for (const auto& asked : seam->asked()) {
            switch (asked.kind) {
            case forms::ScriptedModalSeam::Asked::File:
                lines << QStringLiteral("file %1 %2")
                             .arg(fileKindName(asked.file.kind), asked.file.filter);
                break;
            case forms::ScriptedModalSeam::Asked::Choice:
                lines << QStringLiteral("choice %1").arg(asked.choice.label);
                break;
            case forms::ScriptedModalSeam::Asked::Message:
                lines << QStringLiteral("message %1").arg(asked.message.text);
                break;
            }
        }
        return lines;
    }

    static QString fileKindName(forms::FileDialogKind kind) {
        switch (kind) {
        case forms::FileDialogKind::Save:
            return QStringLiteral("Save");
        case forms::FileDialogKind::Folder:
            return QStringLiteral("Folder");
        case forms::FileDialogKind::Open:
            break;
        }
        return QStringLiteral("Open");
    }

    std::unique_ptr<QTemporaryDir> files;
    std::unique_ptr<forms::ScriptedModalSeam> seam;

private:
    QTemporaryDir m_config;
    QTemporaryDir m_registry;
};

// Types over whatever the text box holds, as a person does.
inline void typeInto(QLineEdit* box, const QString& text) {
    box->setFocus();
    box->selectAll();
    QTest::keyClick(box, Qt::Key_Delete);
    QTest::keyClicks(box, text);
}

// A drag entering `target` and dropped there, as the toolkit delivers it, from a source that
// offers `actions` with `modifiers` held; the action the target took (IgnoreAction when it
// refused the drag, the drop then not being sent, as a real drag ends).
inline Qt::DropAction dropActionTaken(QWidget* target, const QMimeData& data,
                                      Qt::DropActions actions,
                                      Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
    const QPointF at = target->rect().center();
    QDragEnterEvent enter(at.toPoint(), actions, &data, Qt::LeftButton, modifiers);
    QApplication::sendEvent(target, &enter);
    if (!enter.isAccepted())
        return Qt::IgnoreAction;
    QDragMoveEvent move(at.toPoint(), actions, &data, Qt::LeftButton, modifiers);
    QApplication::sendEvent(target, &move);
    if (!move.isAccepted())
        return Qt::IgnoreAction;
    QDropEvent drop(at, actions, &data, Qt::LeftButton, modifiers);
    QApplication::sendEvent(target, &drop);
    return drop.isAccepted() ? drop.dropAction() : Qt::IgnoreAction;
}

// The same from a source that offers a copy or a link; whether the drop was taken.
inline bool dragAndDrop(QWidget* target, const QMimeData& data) {
    return dropActionTaken(target, data, Qt::CopyAction | Qt::LinkAction) != Qt::IgnoreAction;
}

// Opens a menu of the bar and clicks one of its items with the mouse.
inline bool clickMenuItem(QMenuBar* bar, QMenu* menu, QAction* item) {
    QTest::mouseClick(bar, Qt::LeftButton, {}, bar->actionGeometry(menu->menuAction()).center());
    if (!QTest::qWaitFor([menu] { return menu->isVisible(); }) ||
        !QTest::qWaitForWindowExposed(menu))
        return false;
    // The item may end the program, which destroys the window and its menus.
    const QPointer<QMenu> guard(menu);
    QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(item).center());
    return QTest::qWaitFor([guard] {
        const QMenu* open = guard.data();
        return open == nullptr || open->isHidden();
    });
}

} // namespace testsupport
