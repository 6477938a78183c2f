// Every way a write can fail, through the real windows: Save, Save As, the unsaved-work
// question's Yes (File, Exit, the close box, File, New) and the play list editor (Create, and
// Close's Yes). Each failure must be told with the file's name and the reason, must leave the
// document (or the six rows) exactly as it was and an existing file byte for byte as it was,
// and must never end the program.
//
// Permissions decide nothing for root, so where the suite runs as root each case is prepared
// as root and then run by this same binary as the unprivileged user nobody (runuser). A full
// device is a small tmpfs that root mounts and fills; without root that case is skipped.
#include "AppWindows.h"
#include "EventLoopExitDouble.h"
#include "LinkDocument.h"
#include "Nobody.h"
#include "SaveQuestion.h"
#include "UnsavedWork.h"
#include "frmNew.h"
#include "frmRAList.h"

#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QPushButton>
#include <QStandardPaths>
#include <QWindow>
#include <pwd.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <unistd.h>

using testsupport::AppWindows;
using testsupport::typeInto;

using testsupport::findNobody;
using testsupport::Nobody;

namespace {

enum class Kind {
    MissingFolder,
    FileNotWritable,
    FolderNotWritable,
    FolderAsTarget,
    FullDevice,
    EmptyName,
    NameTooLong,
};

enum class Action { Save, SaveAs, ExitYes, CloseYes, NewYes, PlayListCreate, PlayListCloseYes };

const QByteArray OldBytes = "[InternetShortcut]\r\nURL=http://old.example/\r\n";
const QString OldLink = QStringLiteral("http://old.example/");
const QString TypedLink = QStringLiteral("http://typed.example/page");

// Set in the copy of this binary that runs a case as nobody: the case's folder, prepared.
constexpr const char* CaseFolderVariable = "TWK_WRITEFAILURES_FOLDER";
constexpr const char* FullFolderVariable = "TWK_WRITEFAILURES_FULL";
constexpr const char* LibraryVariable = "TWK_WRITEFAILURES_LIBRARY";

QString reasonOf(Kind kind) {
    switch (kind) {
    case Kind::MissingFolder:
        return QStringLiteral("No such file or directory");
    case Kind::FileNotWritable:
    case Kind::FolderNotWritable:
        return QStringLiteral("Permission denied");
    case Kind::FolderAsTarget:
    case Kind::EmptyName:
        return QStringLiteral("Is a directory");
    case Kind::FullDevice:
        return QStringLiteral("No space left on device");
    case Kind::NameTooLong:
        return QStringLiteral("File name too long");
    }
    return {};
}

// The target of a case, in its folder (or the full file system).
QString targetOf(Kind kind, const QString& folder, const QString& fullFolder) {
    switch (kind) {
    case Kind::MissingFolder:
        return folder + QStringLiteral("/missing/link.url");
    case Kind::FileNotWritable:
        return folder + QStringLiteral("/locked.url");
    case Kind::FolderNotWritable:
        return folder + QStringLiteral("/locked/link.url");
    case Kind::FolderAsTarget:
        return folder + QStringLiteral("/folder.url");
    case Kind::FullDevice:
        return fullFolder + QStringLiteral("/existing.url");
    case Kind::EmptyName:
        // A name that is nothing at all: only the folder it would go in.
        return folder + QLatin1Char('/');
    case Kind::NameTooLong:
        return folder + QLatin1Char('/') + QString(300, u'n') + QStringLiteral(".url");
    }
    return {};
}

bool hasOldFile(Kind kind) {
    return kind == Kind::FileNotWritable || kind == Kind::FullDevice;
}

QByteArray readAll(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<unreadable>");
}

bool writeFile(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate) &&
           file.write(bytes) == bytes.size();
}

bool setMode(const QString& path, mode_t mode) {
    return ::chmod(QFile::encodeName(path).constData(), mode) == 0;
}

bool setOwner(const QString& path, uid_t uid, gid_t gid) {
    return ::chown(QFile::encodeName(path).constData(), uid, gid) == 0;
}

// Prepares a case's folder. Whatever the user may not write belongs to whoever prepares it
// (root, when the case then runs as nobody) and has no write bit at all.
bool prepare(Kind kind, const QString& folder) {
    switch (kind) {
    case Kind::FileNotWritable: {
        const QString target = targetOf(kind, folder, {});
        return writeFile(target, OldBytes) && setMode(target, 0444);
    }
    case Kind::FolderNotWritable:
        return QDir(folder).mkdir(QStringLiteral("locked")) &&
               setMode(folder + QStringLiteral("/locked"), 0555);
    case Kind::FolderAsTarget:
        return QDir(folder).mkdir(QStringLiteral("folder.url"));
    default:
        return true;
    }
}

} // namespace

Q_DECLARE_METATYPE(Kind)
Q_DECLARE_METATYPE(Action)

class WriteFailuresTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void failures_data();
    void failures();

private:
    void runInProcess(Kind kind, Action action, const QString& folder);
    void runAsNobody(Kind kind, const QString& folder);
    bool nobodyMayRun(const QString& program) const;
    void copyForNobody();
    bool mountFullFileSystem(uid_t uid, gid_t gid);

    AppWindows m_app;
    bool m_child = false;
    Nobody m_nobody;
    bool m_delegate = false; // root here: each case runs as nobody
    QString m_delegateSkip;
    QString m_self;    // the binary nobody runs: this one, or a copy nobody can reach
    QString m_library; // the component library of that copy, where it is one
    std::unique_ptr<QTemporaryDir> m_stage;
    QString m_fullFolder; // the full file system, or empty where none could be made
    bool m_mounted = false;
    int m_ends = 0;
};

void WriteFailuresTest::initTestCase() {
    m_child = qEnvironmentVariableIsSet(CaseFolderVariable);
    if (m_child) {
        m_fullFolder = qEnvironmentVariable(FullFolderVariable);
    } else {
        m_nobody = findNobody();
        m_stage = std::make_unique<QTemporaryDir>();
        QVERIFY(m_stage->isValid());
        if (m_nobody.usable) {
            m_self = QCoreApplication::applicationFilePath();
            // nobody must reach this binary and the libraries beside it. Where the build lies
            // in a folder nobody may not enter (root's home, say), a copy goes where it can:
            // the binary finds its libraries beside it or in ../bin, the component library is
            // named to the copy.
            if (!nobodyMayRun(m_self) || qEnvironmentVariableIsSet("TWK_WRITEFAILURES_COPY"))
                copyForNobody();
            if (nobodyMayRun(m_self)) {
                m_delegate = true;
                QVERIFY(setMode(m_stage->path(), 0755));
            } else {
                m_delegateSkip =
                    QStringLiteral("running as root, the cases run as nobody, who cannot run "
                                   "%1 nor a copy of it")
                        .arg(QCoreApplication::applicationFilePath());
            }
        }
        mountFullFileSystem(m_delegate ? m_nobody.uid : ::geteuid(),
                            m_delegate ? m_nobody.gid : ::getegid());
    }
    if (!m_delegate)
        QVERIFY(m_app.setUp());
    if (const QString library = qEnvironmentVariable(LibraryVariable); !library.isEmpty()) {
        com::clearManifest();
        com::addManifestEntry(CLSID_TWK_Class, library);
    }
}

bool WriteFailuresTest::nobodyMayRun(const QString& program) const {
    QProcess probe;
    probe.start(m_nobody.runuser, {"-u", "nobody", "--", "/usr/bin/test", "-x", program});
    return probe.waitForFinished(10000) && probe.exitStatus() == QProcess::NormalExit &&
           probe.exitCode() == 0;
}

void WriteFailuresTest::copyForNobody() {
    const QString copy = m_stage->filePath(QStringLiteral("copy"));
    if (!QDir().mkpath(copy + QStringLiteral("/tests")) ||
        !QDir().mkpath(copy + QStringLiteral("/bin")))
        return;
    const QString self = copy + QStringLiteral("/tests/") +
                         QFileInfo(QCoreApplication::applicationFilePath()).fileName();
    if (!QFile::copy(QCoreApplication::applicationFilePath(), self))
        return;
    const QDir bin(QStringLiteral(TWK_BIN_DIR));
    for (const QString& library : bin.entryList({QStringLiteral("*.so*")}, QDir::Files))
        if (!QFile::copy(bin.filePath(library), copy + QStringLiteral("/bin/") + library))
            return;
    for (const QString& folder :
         {m_stage->path(), copy, copy + QStringLiteral("/tests"), copy + QStringLiteral("/bin")})
        setMode(folder, 0755);
    m_self = self;
    m_library = copy + QStringLiteral("/bin/") + QFileInfo(testsupport::builtLibrary()).fileName();
}

bool WriteFailuresTest::mountFullFileSystem(uid_t uid, gid_t gid) {
    if (::geteuid() != 0)
        return false;
    const QString folder = m_stage->filePath(QStringLiteral("full"));
    if (!QDir().mkpath(folder) || ::mount("tmpfs", QFile::encodeName(folder).constData(), "tmpfs",
                                          0, "size=64k,mode=0755") != 0)
        return false;
    m_mounted = true;
    const QString existing = folder + QStringLiteral("/existing.url");
    if (!writeFile(existing, OldBytes) || !setOwner(folder, uid, gid) ||
        !setOwner(existing, uid, gid))
        return false;
    // Filled to the last block: nothing more fits, however small.
    QFile filler(folder + QStringLiteral("/filler"));
    if (!filler.open(QIODevice::WriteOnly))
        return false;
    const QByteArray block(4096, 'f');
    while (filler.write(block) == block.size() && filler.flush()) {
    }
    filler.close();
    QFile last(folder + QStringLiteral("/last"));
    if (last.open(QIODevice::WriteOnly)) {
        while (last.write("f", 1) == 1 && last.flush()) {
        }
    }
    m_fullFolder = folder;
    return true;
}

void WriteFailuresTest::cleanupTestCase() {
    if (m_mounted)
        ::umount2(QFile::encodeName(m_stage->filePath(QStringLiteral("full"))).constData(),
                  MNT_DETACH);
}

void WriteFailuresTest::failures_data() {
    QTest::addColumn<Kind>("kind");
    QTest::addColumn<Action>("action");
    const std::pair<Kind, const char*> kinds[] = {
        {Kind::MissingFolder, "missing folder"},
        {Kind::FileNotWritable, "file the user may not write"},
        {Kind::FolderNotWritable, "folder the user may not write"},
        {Kind::FolderAsTarget, "a folder as target"},
        {Kind::FullDevice, "full device"},
        {Kind::EmptyName, "empty name"},
        {Kind::NameTooLong, "name too long"},
    };
    const std::pair<Action, const char*> actions[] = {
        {Action::Save, "Save"},
        {Action::SaveAs, "Save As"},
        {Action::ExitYes, "Exit, Yes"},
        {Action::CloseYes, "close box, Yes"},
        {Action::NewYes, "New, Yes"},
        {Action::PlayListCreate, "play list Create"},
        {Action::PlayListCloseYes, "play list Close, Yes"},
    };
    for (const auto& [kind, kindName] : kinds)
        for (const auto& [action, actionName] : actions)
            QTest::addRow("%s, %s", kindName, actionName) << kind << action;
}

void WriteFailuresTest::failures() {
    QFETCH(Kind, kind);
    QFETCH(Action, action);
    if (kind == Kind::FullDevice && m_fullFolder.isEmpty())
        QSKIP("a full device is a tmpfs mounted and filled by root; this run cannot mount one");
    if (m_child) {
        runInProcess(kind, action, qEnvironmentVariable(CaseFolderVariable));
        return;
    }

    auto folder = std::make_unique<QTemporaryDir>(m_stage->filePath(QStringLiteral("case-XXXXXX")));
    QVERIFY(folder->isValid());
    QVERIFY(prepare(kind, folder->path()));
    // Restores write bits so that the case's folder can go.
    auto restore = qScopeGuard([&] {
        setMode(folder->path() + QStringLiteral("/locked"), 0755);
        setMode(folder->path() + QStringLiteral("/locked.url"), 0644);
    });
    if (m_delegate)
        runAsNobody(kind, folder->path());
    else {
        if (!m_delegateSkip.isEmpty() &&
            (kind == Kind::FileNotWritable || kind == Kind::FolderNotWritable))
            QSKIP(qPrintable(m_delegateSkip));
        runInProcess(kind, action, folder->path());
    }
}

void WriteFailuresTest::runAsNobody(Kind kind, const QString& folder) {
    QVERIFY(setOwner(folder, m_nobody.uid, m_nobody.gid));
    const QString target = targetOf(kind, folder, m_fullFolder);
    const QByteArray before = hasOldFile(kind) ? readAll(target) : QByteArray();

    QProcess child;
    child.setProcessChannelMode(QProcess::MergedChannels);
    const QString row = QStringLiteral("failures:") + QString::fromUtf8(QTest::currentDataTag());
    child.start(m_nobody.runuser,
                {"-u", "nobody", "--", "/usr/bin/env", "-u", "TWK_REGISTRY_DIR", "-u",
                 "XDG_CONFIG_HOME", "HOME=" + folder, "QT_QPA_PLATFORM=offscreen",
                 QString::fromLatin1(CaseFolderVariable) + '=' + folder,
                 QString::fromLatin1(FullFolderVariable) + '=' + m_fullFolder,
                 QString::fromLatin1(LibraryVariable) + '=' + m_library, m_self, row});
    QVERIFY(child.waitForStarted(10000));
    QVERIFY(child.waitForFinished(120000));
    const QString output = QString::fromLocal8Bit(child.readAll());
    if (child.exitStatus() != QProcess::NormalExit || child.exitCode() != 0)
        QFAIL(qPrintable(QStringLiteral("the case as nobody failed:\n") + output));
    if (output.contains(QStringLiteral("SKIP")))
        QSKIP(qPrintable(QStringLiteral("as nobody: ") + output.section(u'\n', 0, -1)));
    QVERIFY2(output.contains(QStringLiteral("PASS   : WriteFailuresTest::failures(")),
             qPrintable(output));
    // Looked at again from outside: the file is as it was.
    if (hasOldFile(kind))
        QCOMPARE(readAll(target), before);
}

void WriteFailuresTest::runInProcess(Kind kind, Action action, const QString& folder) {
    QVERIFY(m_app.begin());
    auto end = qScopeGuard([this] {
        m_app.end();
        program::setEventLoopExit({});
    });
    m_ends = 0;
    program::setEventLoopExit([this] { ++m_ends; });

    const QString target = targetOf(kind, folder, m_fullFolder);
    const QFileInfo targetInfo(target);
    const bool wasFolder = targetInfo.isDir();
    const QByteArray before = hasOldFile(kind) ? readAll(target) : QByteArray();

    MainForm* main = AppWindows::showMain();
    QVERIFY(main);
    const QPointer<MainForm> mainGuard(main);
    const bool playList = action == Action::PlayListCreate || action == Action::PlayListCloseYes;

    // Where the file exists, the document is that file, read through File, Open, then edited.
    if (hasOldFile(kind) && !playList) {
        m_app.seam->queueFile(target);
        QVERIFY(testsupport::clickMenuItem(main->menuBar(), main->mnmFile, main->mnmOpen));
        QCOMPARE(main->URLtxt->text(), OldLink);
    }
    QString saveFailed =
        QStringLiteral("The link could not be saved to \"%1\".\n\n%2").arg(target, reasonOf(kind));

    frmRAList* editor = nullptr;
    std::array<QString, frmRAList::Rows> rows;
    if (playList) {
        QVERIFY(testsupport::clickMenuItem(main->menuBar(), main->mnmLink, main->mnuRAList));
        editor = forms::FormInstance<frmRAList>::loaded();
        QVERIFY(editor);
        QVERIFY(QTest::qWaitForWindowExposed(editor));
        for (int i = 0; i < frmRAList::Rows; ++i) {
            rows[static_cast<std::size_t>(i)] =
                QStringLiteral("http://stream.example/%1.ra").arg(i + 1);
            typeInto(editor->txtRA[static_cast<std::size_t>(i)], rows[static_cast<std::size_t>(i)]);
        }
        saveFailed = QStringLiteral("The play list could not be saved to \"%1\".\n\n%2")
                         .arg(target, reasonOf(kind));
    } else {
        typeInto(main->URLtxt, TypedLink);
    }
    const QString caption = main->windowTitle();
    const QString oURL = main->OURL(), fN = main->FN(), fT = main->FT();
    const QString editorCaption = editor ? editor->windowTitle() : QString();
    m_app.seam->clearAsked();

    // The save dialog, where one is asked, answers with the target.
    m_app.seam->queueFile(target);
    QStringList expected;
    const bool dialog = !linkdoc::captionShowsFile(caption);
    switch (action) {
    case Action::Save:
        QVERIFY(testsupport::clickMenuItem(main->menuBar(), main->mnmFile, main->mnmSave));
        expected << (dialog ? QStringList{QStringLiteral("file")} : QStringList{});
        break;
    case Action::SaveAs:
        QVERIFY(testsupport::clickMenuItem(main->menuBar(), main->mnmFile, main->mnmSaveAs));
        expected << QStringLiteral("file");
        break;
    case Action::ExitYes:
    case Action::CloseYes:
    case Action::NewYes:
        m_app.seam->queueAnswer(forms::Answer::Yes);
        if (action == Action::ExitYes)
            QVERIFY(testsupport::clickMenuItem(main->menuBar(), main->mnmFile, main->mnmExit));
        else if (action == Action::NewYes)
            QVERIFY(testsupport::clickMenuItem(main->menuBar(), main->mnmFile, main->mnmNew));
        else
            main->windowHandle()->close();
        expected << QStringLiteral("message ") + savequestion::SavePromptText;
        if (dialog)
            expected << QStringLiteral("file");
        break;
    case Action::PlayListCreate:
        QTest::mouseClick(editor->cmdCreate, Qt::LeftButton);
        expected << QStringLiteral("file");
        break;
    case Action::PlayListCloseYes:
        m_app.seam->queueAnswer(forms::Answer::Yes);
        QTest::mouseClick(editor->cmdClose, Qt::LeftButton);
        expected << QStringLiteral("message Do you want to save the file before closing ?")
                 << QStringLiteral("file");
        break;
    }
    AppWindows::settle();
    expected << QStringLiteral("message ") + saveFailed;

    // Told once, with the file and the reason, and nothing asked after that.
    QStringList asked = m_app.questions();
    for (QString& line : asked)
        if (line.startsWith(QStringLiteral("file ")))
            line = QStringLiteral("file");
    QCOMPARE(asked, expected);
    QCOMPARE(m_app.seam->asked().constLast().message.icon, forms::Icon::Critical);

    // The program goes on, the document as it was.
    QCOMPARE(m_ends, 0);
    QVERIFY(!program::hasEnded());
    QVERIFY(mainGuard);
    QVERIFY(main->isVisible());
    QCOMPARE(main->URLtxt->text(), playList ? QStringLiteral("http://") : TypedLink);
    QCOMPARE(main->OURL(), oURL);
    QCOMPARE(main->FN(), fN);
    QCOMPARE(main->FT(), fT);
    QCOMPARE(main->windowTitle(), caption);
    if (action == Action::NewYes)
        QVERIFY(!forms::FormInstance<frmNew>::loaded());
    if (playList) {
        QCOMPARE(forms::FormInstance<frmRAList>::loaded(), editor);
        QVERIFY(editor->isVisible());
        QCOMPARE(editor->windowTitle(), editorCaption);
        for (std::size_t i = 0; i < rows.size(); ++i)
            QCOMPARE(editor->txtRA[i]->text(), rows[i]);
    } else {
        QVERIFY(main->isEnabled());
    }

    // The target as it was: the old bytes, the folder, or nothing at all.
    if (hasOldFile(kind))
        QCOMPARE(readAll(target), before);
    else if (wasFolder)
        QVERIFY(QFileInfo(target).isDir());
    else
        QVERIFY(!QFileInfo::exists(target));
    // And no temporary left beside it.
    const QDir parent = QFileInfo(target).absoluteDir();
    QCOMPARE(parent.entryList({QStringLiteral(".*.twk-*")}, QDir::Files | QDir::Hidden),
             QStringList());
}

QTEST_MAIN(WriteFailuresTest)
#include "tst_writefailures.moc"
