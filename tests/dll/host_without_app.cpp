// A host program that uses TWK_Class without creating any Qt application object, as a script
// engine or a program of another toolkit would.
//
//   host_without_app LIBRARY [--show-help] [--answer-boxes] [--own-app-after]
//
// It asks for the system information tool (with --show-help: the help browser) twice, through
// the method table and by name, and prints what came back and whether a Qt application object
// was left behind. With
// --answer-boxes it answers each message box the library shows, as a person would, and prints
// what the box said. With --own-app-after it then makes its own QApplication and a window.

#include "TWK_DLL.h"
#include "component/ComRuntime.h"

#include <QApplication>
#include <QCoreApplication>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>
#include <QWidget>
#include <cstdio>
#include <cstring>

namespace {

// Runs while a message box of the library is open: looks for it, says what it shows, clicks OK.
void answerBoxes() {
    QTimer::singleShot(100, [] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (!box) {
            answerBoxes();
            return;
        }
        std::printf("box: %s: %s\n", qPrintable(box->windowTitle()), qPrintable(box->text()));
        std::fflush(stdout);
        if (QAbstractButton* ok = box->button(QMessageBox::Ok))
            ok->click();
    });
}

const char* outcome(HRESULT hr) {
    return SUCCEEDED(hr) ? "ok" : "failed";
}

void reportApplication() {
    std::printf("application %s\n", QCoreApplication::instance() ? "left behind" : "gone");
}

} // namespace

int main(int argc, char** argv) {
    if (argc < 2)
        return 2;
    bool ownAppAfter = false;
    bool showHelp = false;
    for (int i = 2; i < argc; ++i) {
        if (std::strcmp(argv[i], "--answer-boxes") == 0)
            qAddPreRoutine(answerBoxes);
        else if (std::strcmp(argv[i], "--own-app-after") == 0)
            ownAppAfter = true;
        else if (std::strcmp(argv[i], "--show-help") == 0)
            showHelp = true;
    }
    com::addManifestEntry(CLSID_TWK_Class, QString::fromLocal8Bit(argv[1]));

    {
        com::Ptr<_TWK_Class> twk;
        const HRESULT created = CoCreateInstance(CLSID_TWK_Class, nullptr, CLSCTX_INPROC_SERVER,
                                                 IID__TWK_Class, twk.out());
        if (FAILED(created)) {
            std::printf("cannot create TWK_Class: %s\n", qPrintable(com::describe(created)));
            return 1;
        }

        if (showHelp)
            std::printf("Show_Help %s\n", outcome(twk->Show_Help()));
        else
            std::printf("StartSysInfo %s\n", outcome(twk->StartSysInfo()));
        reportApplication();

        DISPPARAMS none{nullptr, nullptr, 0, 0};
        EXCEPINFO info{};
        const HRESULT hr =
            twk->Invoke(showHelp ? DISPID_TWK_Show_Help : DISPID_TWK_StartSysInfo, IID_NULL,
                        LOCALE_USER_DEFAULT, DISPATCH_METHOD, &none, nullptr, &info, nullptr);
        std::printf("by name %s", outcome(hr));
        if (hr == DISP_E_EXCEPTION)
            std::printf(": %s", qPrintable(com::fromBstr(info.bstrDescription)));
        std::printf("\n");
        ClearExcepInfo(&info);
        reportApplication();
    }

    if (ownAppAfter) {
        QApplication app(argc, argv);
        QWidget window;
        window.show();
        QTimer::singleShot(0, &app, &QApplication::quit);
        const int rc = QApplication::exec();
        std::printf("own application %s %d\n", qPrintable(QGuiApplication::platformName()), rc);
    }
    std::fflush(stdout);
    return 0;
}
