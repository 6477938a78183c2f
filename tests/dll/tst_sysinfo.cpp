// Reading registry values with GetKeyValue, and finding and starting the system information
// tool with StartSysInfo, against hive fixtures and a script standing in for the tool.

#include "ScriptedModalSeam.h"
#include "TestSupport.h"

#include <QTemporaryDir>
#include <QtTest>
#include <sys/stat.h>

using namespace testsupport;

namespace {

// The literal is unsigned because its high bit is set; the cast gives the signed LONG that
// GetKeyValue takes by pointer. It is the predefined handle HKEY_LOCAL_MACHINE, so lookups land in
// the hive file of that name.
constexpr LONG machineRoot = static_cast<LONG>(0x80000002u);
const QString unavailable = QStringLiteral("System Information Is Unavailable At This Time");

// hex(1) data: the text in UTF-16LE, as the hive format stores strings.
QByteArray wideHex(const QByteArray& text, bool terminated) {
    QStringList bytes;
    // Each byte becomes one UTF-16 unit with a zero high byte, so this suits ASCII text only: "AB"
    // gives 41,00,42,00. The cast to unsigned char keeps a byte from 0x80 up from being
    // sign-extended and printed as more than two digits.
    for (char c : text)
        bytes << QString::asprintf("%02x", static_cast<unsigned char>(c)) << QStringLiteral("00");
    // The terminator is optional so that a row can store a string whose data ends with its last
    // character.
    if (terminated)
        bytes << QStringLiteral("00") << QStringLiteral("00");
    return bytes.join(u',').toLatin1();
}

} // namespace

// Checks GetKeyValue and StartSysInfo through one component that is created once and shared by all
// tests. Each test first writes its own machine hive into the shared folder, then calls the
// component, so no test depends on the hive of another. The lookup tests compare the result code,
// the found flag and the text handed back. The start tests use shell scripts as tools and count
// the lines these append to marker files, while the scripted seam records the messages asked of
// the user.
class SysInfoTest : public QObject {
    Q_OBJECT

private:
    // Declared before m_twk, so it is destroyed after it: the component is released while the hive
    // folder still exists.
    QTemporaryDir m_dir;
    com::Ptr<_TWK_Class> m_twk;

    struct Read {
        HRESULT hr;
        bool found;
        QString text;
    };

    // Packs the by-reference arguments of GetKeyValue into one result. The text is read back from
    // the same string that carried the initial value in, so a caller passing "in" can tell text
    // left alone from text cleared. The slot of the same name takes no arguments, which keeps the
    // two apart.
    Read getKeyValue(const QString& key, const QString& value, const QString& initial = {}) {
        LONG root = machineRoot;
        com::Bstr k(key), v(value), result(initial);
        VARIANT_BOOL found = VARIANT_FALSE;
        const HRESULT hr =
            m_twk->GetKeyValue(&root, k.address(), v.address(), result.address(), &found);
        // VARIANT_TRUE is -1, so a component answering with another nonzero value would count as
        // not found.
        return {hr, found == VARIANT_TRUE, result.text()};
    }

    void machineHive(const QByteArray& body) {
        const QString file = m_dir.filePath(QStringLiteral("HKEY_LOCAL_MACHINE.reg"));
        // The read-only test takes the write permission away and may stop before restoring it. On
        // the first call there is no file yet, and the failure is ignored.
        QFile::setPermissions(file, QFile::ReadOwner | QFile::WriteOwner);
        QVERIFY(writeHive(m_dir.path(), "HKEY_LOCAL_MACHINE", body));
    }

    // A script that stands in for the tool: each start appends a line to the marker file.
    QString makeTool(const QString& path, const QString& marker) {
        QDir().mkpath(QFileInfo(path).absolutePath());
        // The quotes let the marker path hold blanks, and appending rather than overwriting lets
        // two starts be counted as two.
        writeBytes(path, "#!/bin/sh\necho started >> '" + QFile::encodeName(marker) + "'\n");
        QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        return path;
    }

    // A marker that no script has written must count as 0; the rows that expect no start rely on
    // it.
    static int starts(const QString& marker) { return readBytes(marker).count("started"); }

private slots:
    void initTestCase() {
        QVERIFY(m_dir.isValid());
        useRegistryFolder(m_dir.path());
        useBuiltLibrary();
        m_twk = createComponent();
        QVERIFY(m_twk);
    }

    void getKeyValue_data() {
        QTest::addColumn<QByteArray>("valueLine");
        QTest::addColumn<QString>("valueName");
        QTest::addColumn<int>("hr");
        QTest::addColumn<bool>("found");
        QTest::addColumn<QString>("text"); // the KeyVal passed in is "in"

        // With its terminating NUL this text takes 1024 bytes, the largest size the rows below
        // expect to be read; one more character makes 1025.
        const QByteArray k1023(1023, 'a');
        // Backslashes are escaped twice, once for C++ and once for the hive format: four here are
        // two in the file and one in the value.
        QTest::newRow("string") << QByteArray("\"V\"=\"C:\\\\Tools\\\\msinfo32.exe\"") << "V"
                                << int(S_OK) << true << "C:\\Tools\\msinfo32.exe";
        QTest::newRow("name in other case")
            << QByteArray("\"Path\"=\"/x\"") << "PATH" << int(S_OK) << true << "/x";
        QTest::newRow("empty string") << QByteArray("\"V\"=\"\"") << "V" << int(S_OK) << true << "";
        QTest::newRow("single NUL")
            << QByteArray("\"V\"=hex(1):00,00") << "V" << int(S_OK) << true << "";
        QTest::newRow("string without NUL")
            << "\"V\"=hex(1):" + wideHex("AB", false) << "V" << int(S_OK) << true << "AB";
        // Numbers come back as text, "&h" and upper-case hex digits without leading zeros:
        // 0000001f gives &h1F, and 00abcdef below gives &hABCDEF.
        QTest::newRow("number") << QByteArray("\"V\"=dword:0000001f") << "V" << int(S_OK) << true
                                << "&h1F";
        QTest::newRow("number zero")
            << QByteArray("\"V\"=dword:00000000") << "V" << int(S_OK) << true << "&h0";
        QTest::newRow("largest number")
            << QByteArray("\"V\"=dword:ffffffff") << "V" << int(S_OK) << true << "&hFFFFFFFF";
        QTest::newRow("number with high zero byte")
            << QByteArray("\"V\"=dword:00abcdef") << "V" << int(S_OK) << true << "&hABCDEF";
        // For types that are not converted the value still counts as found, but the caller's text
        // stays "in".
        QTest::newRow("expandable string is left as it came")
            << "\"V\"=hex(2):" + wideHex("%SystemRoot%", true) << "V" << int(S_OK) << true << "in";
        QTest::newRow("bytes are left as they came")
            << QByteArray("\"V\"=hex:01,02,03") << "V" << int(S_OK) << true << "in";
        // wideHex ends the one string with a NUL, and the extra 00,00 is the empty string that
        // closes the list.
        QTest::newRow("list of strings is left as it came")
            << "\"V\"=hex(7):" + wideHex("a", true) + ",00,00"
            << "V" << int(S_OK) << true << "in";
        QTest::newRow("1024 bytes are read")
            << "\"V\"=\"" + k1023 + "\""
            << "V" << int(S_OK) << true << QString::fromLatin1(k1023);
        // Too much data is no error: the call succeeds, reports not found and clears the text,
        // just as for a missing value.
        QTest::newRow("1025 bytes are too many") << "\"V\"=\"" + k1023 + "b\""
                                                 << "V" << int(S_OK) << false << "";
        // Data of no bytes fails the call and leaves the text alone, unlike the single NUL above,
        // which is a valid empty string.
        QTest::newRow("zero-size string")
            << QByteArray("\"V\"=hex(1):") << "V" << int(E_INVALIDARG) << false << "in";
        QTest::newRow("zero-size bytes")
            << QByteArray("\"V\"=hex:") << "V" << int(E_INVALIDARG) << false << "in";
        QTest::newRow("missing value")
            << QByteArray("\"Other\"=\"x\"") << "V" << int(S_OK) << false << "";
    }

    void getKeyValue() {
        QFETCH(QByteArray, valueLine);
        QFETCH(QString, valueName);
        QFETCH(int, hr);
        QFETCH(bool, found);
        QFETCH(QString, text);
        machineHive("[HKEY_LOCAL_MACHINE\\SOFTWARE\\Test]\r\n" + valueLine + "\r\n");
        const Read read =
            getKeyValue(QStringLiteral("SOFTWARE\\Test"), valueName, QStringLiteral("in"));
        QCOMPARE(read.hr, HRESULT(hr));
        // The found flag is compared only after a successful call, so the found column of the
        // E_INVALIDARG rows is not checked.
        if (SUCCEEDED(read.hr))
            QCOMPARE(read.found, found);
        QCOMPARE(read.text, text);
    }

    void getKeyValueMissingKeyAndReadOnlyHive() {
        machineHive("[HKEY_LOCAL_MACHINE\\SOFTWARE\\Test]\r\n\"V\"=\"value\"\r\n");
        Read read = getKeyValue(QStringLiteral("SOFTWARE\\Nothing"), QStringLiteral("V"),
                                QStringLiteral("in"));
        QCOMPARE(read.found, false);
        QCOMPARE(read.text, QString());

        // The lookup asks for more than reading needs; a hive we may only read still answers.
        const QString file = m_dir.filePath(QStringLiteral("HKEY_LOCAL_MACHINE.reg"));
        QVERIFY(QFile::setPermissions(file, QFile::ReadOwner | QFile::ReadGroup));
        // Key and value name are in lower case here, so this also checks that the key path is
        // matched without regard to case.
        read = getKeyValue(QStringLiteral("software\\test"), QStringLiteral("v"));
        QCOMPARE(read.found, true);
        QCOMPARE(read.text, QStringLiteral("value"));
        QVERIFY(QFile::setPermissions(file, QFile::ReadOwner | QFile::WriteOwner));
    }

    void startSysInfo_data() {
        QTest::addColumn<QString>("place1"); // "tool", "missing file", "expandable", "NUL",
                                             // "zero size" or "" (no value)
        QTest::addColumn<QString>("place2"); // "folder with tool", "empty folder",
                                             // "folder with folder" or ""
        QTest::addColumn<int>("place1Starts");
        QTest::addColumn<int>("place2Starts");

        QTest::newRow("place 1, path with blanks") << "tool"
                                                   << "" << 1 << 0;
        QTest::newRow("place 1 wins over place 2") << "tool"
                                                   << "folder with tool" << 1 << 0;
        // A value in place 1 settles the search even when its file does not exist: the tool in
        // place 2 must not start.
        QTest::newRow("place 1 names no file") << "missing file"
                                               << "folder with tool" << 0 << 0;
        QTest::newRow("place 2") << ""
                                 << "folder with tool" << 0 << 1;
        QTest::newRow("place 2 without the tool") << ""
                                                  << "empty folder" << 0 << 0;
        QTest::newRow("place 2 holds a folder of the name") << ""
                                                            << "folder with folder" << 0 << 0;
        QTest::newRow("neither place") << ""
                                       << "" << 0 << 0;
        QTest::newRow("place 1 expandable: place 2 not tried") << "expandable"
                                                               << "folder with tool" << 0 << 0;
        QTest::newRow("place 1 single NUL") << "NUL"
                                            << "folder with tool" << 0 << 0;
        QTest::newRow("place 1 zero size is an error") << "zero size"
                                                       << "folder with tool" << 0 << 0;
    }

    void startSysInfo() {
        QFETCH(QString, place1);
        QFETCH(QString, place2);
        QFETCH(int, place1Starts);
        QFETCH(int, place2Starts);

        // A new folder for each row, so the markers start out absent and the counts belong to this
        // row alone.
        QTemporaryDir tools;
        const QString marker1 = tools.filePath(QStringLiteral("marker1"));
        const QString marker2 = tools.filePath(QStringLiteral("marker2"));
        // Made for every row, even where the hive does not name it, so that a wrong start would
        // leave a trace in marker1.
        const QString tool1 =
            makeTool(tools.filePath(QStringLiteral("Program Files/msinfo 32")), marker1);
        const QString folder2 = tools.filePath(QStringLiteral("Shared Tools"));
        QDir().mkpath(folder2);
        if (place2 == QLatin1String("folder with tool"))
            makeTool(folder2 + QStringLiteral("/MSINFO32.EXE"), marker2);
        if (place2 == QLatin1String("folder with folder"))
            QDir().mkpath(folder2 + QStringLiteral("/MSINFO32.EXE"));

        QByteArray hive = "[HKEY_LOCAL_MACHINE\\SOFTWARE\\Microsoft\\Shared Tools\\MSINFO]\r\n";
        const QByteArray p1 = QFile::encodeName(tool1);
        if (place1 == QLatin1String("tool"))
            hive += "\"PATH\"=\"" + p1 + "\"\r\n";
        else if (place1 == QLatin1String("missing file"))
            hive += "\"PATH\"=\"" + p1 + ".gone\"\r\n";
        else if (place1 == QLatin1String("expandable"))
            hive += "\"PATH\"=hex(2):" + wideHex(p1, true) + "\r\n";
        else if (place1 == QLatin1String("NUL"))
            hive += "\"PATH\"=hex(1):00,00\r\n";
        else if (place1 == QLatin1String("zero size"))
            hive += "\"PATH\"=hex(1):\r\n";
        // An empty place2 leaves out the whole key, while "empty folder" writes the value and
        // points it at a folder without the tool.
        if (!place2.isEmpty())
            hive += "[HKEY_LOCAL_MACHINE\\SOFTWARE\\Microsoft\\Shared Tools Location]\r\n"
                    "\"MSINFO\"=\"" +
                    QFile::encodeName(folder2) + "\"\r\n";
        machineHive(hive);

        forms::ScriptedModalSeam seam;
        // The call returns S_OK in every row; a tool that cannot be started shows only in the
        // message.
        QCOMPARE(m_twk->StartSysInfo(), S_OK);
        const bool started = place1Starts + place2Starts > 0;
        if (started) {
            // The script runs in a process of its own and may write its line after the call has
            // returned, so the count is polled.
            QTRY_COMPARE(starts(marker1), place1Starts);
            QTRY_COMPARE(starts(marker2), place2Starts);
            QCOMPARE(seam.asked().size(), 0);
        } else {
            // Exactly one message, also where both places fail.
            QCOMPARE(seam.asked().size(), 1);
            const auto& asked = seam.asked().first();
            QCOMPARE(asked.kind, forms::ScriptedModalSeam::Asked::Message);
            QCOMPARE(asked.message.text, unavailable);
            QCOMPARE(asked.message.title, QStringLiteral("Tarnwick DLL"));
            QCOMPARE(asked.message.buttons, forms::Buttons::OK);
            QCOMPARE(asked.message.icon, forms::Icon::None);
            QTest::qWait(200); // a start that should not have happened would show by now
            QCOMPARE(starts(marker1) + starts(marker2), 0);
        }
    }

    void eachCallStartsTheToolAgain() {
        QTemporaryDir tools;
        const QString marker = tools.filePath(QStringLiteral("marker"));
        const QString tool = makeTool(tools.filePath(QStringLiteral("tool")), marker);
        machineHive("[HKEY_LOCAL_MACHINE\\SOFTWARE\\Microsoft\\Shared Tools\\MSINFO]\r\n"
                    "\"PATH\"=\"" +
                    QFile::encodeName(tool) + "\"\r\n");
        forms::ScriptedModalSeam seam;
        QCOMPARE(m_twk->StartSysInfo(), S_OK);
        QCOMPARE(m_twk->StartSysInfo(), S_OK);
        // Reaches 2 only if the second call starts the tool again although it has already been
        // started once.
        QTRY_COMPARE(starts(marker), 2);
        QCOMPARE(seam.asked().size(), 0);
    }
};

// Supplies main with an application object and runs the slots. The moc output is included below
// because the Q_OBJECT class is defined in this source file.
QTEST_MAIN(SysInfoTest)
#include "tst_sysinfo.moc"
