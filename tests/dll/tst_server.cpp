// TWK_DLL as an in-process server: how callers find and load it, what it registers, when it
// may be unloaded, and what its file shows to standard tools.

#include "TestSupport.h"
#include "registry/Registry.h"

#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>
#include <dlfcn.h>

using namespace testsupport;

namespace {

// Failures come back as text in angle brackets, so a QCOMPARE on the result prints whether the
// key, the value or the type was wrong instead of an empty string. A null name reads the key's
// default value, the one a .reg file writes as @.
QString readString(HKEY root, const QString& key, const char* name) {
    HKEY opened = nullptr;
    if (RegOpenKeyExA(root, key.toLocal8Bit().constData(), 0, KEY_READ, &opened) != ERROR_SUCCESS)
        return QStringLiteral("<no key>");
    // Filled with zeros, so a value shorter than the buffer is followed by a zero byte, where
    // fromLocal8Bit() stops.
    char buffer[2048] = {};
    DWORD size = sizeof buffer;
    DWORD type = 0;
    const LSTATUS rc =
        RegQueryValueExA(opened, name, nullptr, &type, reinterpret_cast<BYTE*>(buffer), &size);
    RegCloseKey(opened);
    if (rc != ERROR_SUCCESS)
        return QStringLiteral("<no value>");
    if (type != REG_SZ)
        return QStringLiteral("<type %1>").arg(type);
    return QString::fromLocal8Bit(buffer);
}

// An error of whatever kind counts as "not there"; the opened key is closed at once, as only the
// success of opening it matters.
bool keyExists(HKEY root, const QString& key) {
    HKEY opened = nullptr;
    if (RegOpenKeyExA(root, key.toLocal8Bit().constData(), 0, KEY_READ, &opened) != ERROR_SUCCESS)
        return false;
    RegCloseKey(opened);
    return true;
}

// Returns standard output alone. A program that cannot be started also ends up in the "did not
// finish" branch, because waitForFinished() returns false for it; the callers' comparisons then
// fail on that text.
QString toolOutput(const QString& program, const QStringList& args) {
    QProcess p;
    p.start(program, args);
    if (!p.waitForFinished(30000))
        return QStringLiteral("<%1 did not finish>").arg(program);
    return QString::fromLocal8Bit(p.readAllStandardOutput());
}

// RTLD_NOLOAD finds the library only if it is already in the process, so the caller must have had
// an object made before; otherwise the result is null. The handle is not closed, and the reference
// it holds keeps the library mapped and the returned pointers valid.
template <typename Function> Function entryPoint(const char* name) {
    void* handle = ::dlopen(QFile::encodeName(builtLibrary()).constData(), RTLD_NOW | RTLD_NOLOAD);
    return handle ? reinterpret_cast<Function>(::dlsym(handle, name)) : nullptr;
}

// Relative to the classes root, so tests put userClasses in front of it. Despite its name,
// userClasses is joined to HKEY_LOCAL_MACHINE as well.
const QString clsidKey = QStringLiteral("CLSID\\") + com::guidToString(CLSID_TWK_Class);
const QString userClasses = QStringLiteral("Software\\Classes\\");

} // namespace

// The registry lives in .reg files in m_dir: tests write a hive file, go through the COM and
// registry calls, then look at the values or at the file's bytes. Qt Test runs the slots in the
// order they are declared, and the early ones depend on it. They need the library not yet loaded,
// libraryIsLoadedAtTheFirstObject() loads it, and the later ones fetch its entry points with
// entryPoint(), which works only on a loaded library.
class ServerTest : public QObject {
    Q_OBJECT

private:
    QTemporaryDir m_dir;

    void clearHives() {
        QFile::remove(m_dir.filePath(QStringLiteral("HKEY_CURRENT_USER.reg")));
        QFile::remove(m_dir.filePath(QStringLiteral("HKEY_LOCAL_MACHINE.reg")));
    }

    // Builds one .reg key whose default value is the library's path. The path goes in unescaped,
    // which suits paths without backslashes or quotes.
    QByteArray serverEntry(const char* hive, const QString& path) {
        return QStringLiteral("[%1\\Software\\Classes\\%2\\InprocServer32]\r\n@=\"%3\"\r\n")
            .arg(QLatin1String(hive), clsidKey, path)
            .toLocal8Bit();
    }

private slots:
    void initTestCase() {
        QVERIFY(m_dir.isValid());
        useRegistryFolder(m_dir.path());
    }

    // Runs before each test function and each data row, so no row sees keys that an earlier one
    // registered.
    void init() { clearHives(); }

    // Runs first: nothing may have loaded the library yet.
    void unknownClassIsNotRegistered() {
        com::Ptr<_TWK_Class> object;
        QCOMPARE(CoCreateInstance(CLSID_TWK_Class, nullptr, CLSCTX_INPROC_SERVER, IID__TWK_Class,
                                  object.out()),
                 REGDB_E_CLASSNOTREG);
        QVERIFY(!object);
        // A manifest entry whose file is not beside the program is passed over.
        com::addManifestEntry(CLSID_TWK_Class, QStringLiteral("libTWK_DLL.so"));
        QVERIFY(!QFileInfo::exists(com::programFolder() + QStringLiteral("/libTWK_DLL.so")));
        QCOMPARE(CoCreateInstance(CLSID_TWK_Class, nullptr, CLSCTX_INPROC_SERVER, IID__TWK_Class,
                                  object.out()),
                 REGDB_E_CLASSNOTREG);
        // Later tests are to find the server through the registry, so the manifest entry must not
        // outlive this test.
        com::clearManifest();
        QVERIFY(!com::isLibraryLoaded(builtLibrary()));
    }

    void registryFindsTheServerPerUserFirst() {
        // The machine entry is written and looked up alone first, which proves it is found at all;
        // only then does the user entry show that it takes precedence.
        QVERIFY(writeHive(m_dir.path(), "HKEY_LOCAL_MACHINE",
                          serverEntry("HKEY_LOCAL_MACHINE", QStringLiteral("/machine/lib.so"))));
        QCOMPARE(com::findServer(CLSID_TWK_Class).value_or(QString()),
                 QStringLiteral("/machine/lib.so"));
        QVERIFY(writeHive(m_dir.path(), "HKEY_CURRENT_USER",
                          serverEntry("HKEY_CURRENT_USER", QStringLiteral("/user/lib.so"))));
        QCOMPARE(com::findServer(CLSID_TWK_Class).value_or(QString()),
                 QStringLiteral("/user/lib.so"));
        // A registered path that cannot be loaded is a clear failure, not a crash.
        com::Ptr<_TWK_Class> object;
        // The error differs from the REGDB_E_CLASSNOTREG of the test above: here the class is
        // registered, but its file cannot be loaded.
        QCOMPARE(CoCreateInstance(CLSID_TWK_Class, nullptr, CLSCTX_INPROC_SERVER, IID__TWK_Class,
                                  object.out()),
                 CO_E_DLLNOTFOUND);
    }

    void libraryIsLoadedAtTheFirstObject() {
        QVERIFY(writeHive(m_dir.path(), "HKEY_CURRENT_USER",
                          serverEntry("HKEY_CURRENT_USER", builtLibrary())));
        // Holds only while no earlier test has loaded the library; the hive entry just written
        // does not load it by itself.
        QVERIFY(!com::isLibraryLoaded(builtLibrary()));
        com::Ptr<_TWK_Class> object = createComponent();
        QVERIFY(object);
        QVERIFY(com::isLibraryLoaded(builtLibrary()));
    }

    void canUnloadOnlyWhenNothingIsAlive() {
        useBuiltLibrary();
        auto canUnloadNow = entryPoint<PFN_DllCanUnloadNow>("DllCanUnloadNow");
        QVERIFY(canUnloadNow);
        // The object of the previous test is gone by now, so the count starts at zero.
        QCOMPARE(canUnloadNow(), S_OK);
        {
            com::Ptr<_TWK_Class> object = createComponent();
            QVERIFY(object);
            QCOMPARE(canUnloadNow(), S_FALSE);
        }
        QCOMPARE(canUnloadNow(), S_OK);

        auto getClassObject = entryPoint<PFN_DllGetClassObject>("DllGetClassObject");
        com::Ptr<IClassFactory> factory;
        QCOMPARE(getClassObject(CLSID_TWK_Class, IID_IClassFactory, factory.out()), S_OK);
        QCOMPARE(factory->LockServer(1), S_OK);
        QCOMPARE(canUnloadNow(), S_FALSE);
        QCOMPARE(factory->LockServer(0), S_OK);
        // The factory is still held here and the answer is S_OK all the same: objects and
        // LockServer() locks keep the library in place, a reference to the factory does not.
        QCOMPARE(canUnloadNow(), S_OK);

        com::Ptr<IUnknown> viaFactory;
        QCOMPARE(factory->CreateInstance(nullptr, IID_IUnknown, viaFactory.out()), S_OK);
        QVERIFY(viaFactory);
        com::Ptr<IUnknown> refused;
        // Passing an outer object asks for aggregation, which the class refuses. The next call
        // asks a new object for an interface it lacks; the object made for it has to be released
        // again, which the check after viaFactory.reset() confirms.
        QCOMPARE(factory->CreateInstance(viaFactory.get(), IID_IUnknown, refused.out()),
                 CLASS_E_NOAGGREGATION);
        QCOMPARE(factory->CreateInstance(nullptr, IID_IClassFactory, refused.out()), E_NOINTERFACE);
        QVERIFY(!refused);
        viaFactory.reset();
        QCOMPARE(canUnloadNow(), S_OK); // the refused requests left no object behind

        com::Ptr<IClassFactory> other;
        // IID_IDispatch serves merely as an id that is not the class the library offers.
        QCOMPARE(getClassObject(IID_IDispatch, IID_IClassFactory, other.out()),
                 CLASS_E_CLASSNOTAVAILABLE);
        QVERIFY(!other);
    }

    void registrationRoundTrip_data() {
        QTest::addColumn<bool>("machine");
        QTest::newRow("per-user") << false;
        QTest::newRow("machine") << true;
    }

    void registrationRoundTrip() {
        QFETCH(bool, machine);
        useBuiltLibrary();
        QVERIFY(createComponent()); // loads the library
        const HKEY hive = machine ? HKEY_LOCAL_MACHINE : HKEY_CURRENT_USER;
        const char* hiveName = machine ? "HKEY_LOCAL_MACHINE" : "HKEY_CURRENT_USER";
        // Something of another program's stands in the same hive and must survive.
        QVERIFY(writeHive(m_dir.path(), hiveName,
                          QByteArray("[") + hiveName +
                              "\\Software\\Classes\\CLSID\\{00000000-1111-2222-3333-444444444444}]"
                              "\r\n@=\"Other\"\r\n"));

        auto registerServer = entryPoint<PFN_DllRegisterServer>("DllRegisterServer");
        auto unregisterServer = entryPoint<PFN_DllUnregisterServer>("DllUnregisterServer");
        QVERIFY(registerServer && unregisterServer);
        // Chooses the hive that the class registration goes to. The setting outlasts the test, so
        // the end of the function sets it back to HKEY_CURRENT_USER.
        QCOMPARE(RegSetClassesRootHive(hive), ERROR_SUCCESS);
        QCOMPARE(registerServer(), S_OK);

        const QString classes = userClasses;
        const QString libId = com::guidToString(LIBID_TWK_DLL);
        const QString iid = com::guidToString(IID__TWK_Class);
        // Keys are relative to Software\Classes, and a null name means the default value. The
        // blank at the end of "Tarnwick DLL " is part of the stored value.
        const struct {
            QString key;
            const char* name;
            QString value;
        } expected[] = {
            {clsidKey + "\\InprocServer32", nullptr, builtLibrary()},
            {clsidKey + "\\InprocServer32", "ThreadingModel", "Apartment"},
            {clsidKey + "\\ProgID", nullptr, "TWK_DLL.TWK_Class"},
            {clsidKey + "\\TypeLib", nullptr, libId},
            {"TWK_DLL.TWK_Class\\Clsid", nullptr, com::guidToString(CLSID_TWK_Class)},
            {"Interface\\" + iid, nullptr, "_TWK_Class"},
            {"Interface\\" + iid + "\\TypeLib", nullptr, libId},
            {"Interface\\" + iid + "\\TypeLib", "Version", "1.0"},
            {"TypeLib\\" + libId + "\\1.0", nullptr, "Tarnwick DLL "},
            {"TypeLib\\" + libId + "\\1.0\\0\\win32", nullptr, builtLibrary()},
        };
        for (const auto& e : expected)
            QCOMPARE(readString(hive, classes + e.key, e.name), e.value);
        QCOMPARE(com::findServer(CLSID_TWK_Class).value_or(QString()), builtLibrary());
        if (machine) // nothing went to the other hive
            QVERIFY(!keyExists(HKEY_CURRENT_USER, classes + clsidKey));

        QCOMPARE(unregisterServer(), S_OK);
        for (const QString& key : {clsidKey, QStringLiteral("TWK_DLL.TWK_Class"),
                                   "Interface\\" + iid, "TypeLib\\" + libId})
            QVERIFY2(!keyExists(hive, classes + key), qPrintable(key));
        QCOMPARE(
            readString(hive, classes + "CLSID\\{00000000-1111-2222-3333-444444444444}", nullptr),
            QStringLiteral("Other"));
        // Searches the raw file, so a leftover under a key not listed above is caught too. The
        // other program's entry does not contain these letters.
        QVERIFY(!readBytes(registry::hiveFile(hive)).contains("TWK"));
        // Unregistering again finds nothing to remove and still succeeds.
        QCOMPARE(unregisterServer(), S_OK);
        RegSetClassesRootHive(HKEY_CURRENT_USER);
    }

    // A hive in each encoding a .reg file comes in, holding what the store does not parse:
    // registering appends, in the same encoding, and leaves every byte there was; unregistering
    // brings back the very file.
    void registrationKeepsEveryByte_data() {
        QTest::addColumn<QString>("encoding");
        for (const char* e : {"UTF-8", "UTF-8 with BOM", "UTF-16LE with BOM", "UTF-16LE",
                              "UTF-16BE with BOM", "UTF-16BE", "Latin-1"})
            QTest::newRow(e) << QString::fromLatin1(e);
    }

    void registrationKeepsEveryByte() {
        QFETCH(QString, encoding);
        useBuiltLibrary();
        QVERIFY(createComponent());
        const bool wide = encoding.startsWith(QLatin1String("UTF-16"));
        // Holds a misspelt type, a comment behind a value and a line that is no entry at all: a
        // store that wrote back only what it had parsed would lose them. The accented letter makes
        // the encodings differ, being E9 in Latin-1 and C3 A9 in UTF-8.
        QString text = QStringLiteral("Windows Registry Editor Version 5.00\r\n\r\n"
                                      "; kept as written\r\n"
                                      "[HKEY_LOCAL_MACHINE\\Software\\Other]\r\n"
                                      "\"Kept\"=\"yes\"\r\n\r\n"
                                      "[HKEY_CURRENT_USER\\Software\\Vendor]\r\n"
                                      "\"typo\"=dwrd:5\r\n"
                                      "\"Name\"=\"caf\u00e9\"\r\n"
                                      "@=\"default\" ; a comment after a value\r\n"
                                      "garbage line\r\n\r\n"
                                      "[HKEY_CURRENT_USER\\Software\\Classes\\.url]\r\n"
                                      "@=\"InternetShortcut\"\r\n");
        // The two keys differ only in their lone surrogate, D800 or DC00. A conversion that put
        // the same replacement character for both would merge them and change the bytes.
        if (wide) // names only UTF-16 can hold, lone surrogates, in two keys of their own
            text +=
                QStringLiteral("\r\n[HKEY_CURRENT_USER\\Software\\Vendor\\") + QChar(0xD800) +
                QStringLiteral("a]\r\n\"V\"=\"1\"\r\n\r\n[HKEY_CURRENT_USER\\Software\\Vendor\\") +
                QChar(0xDC00) + QStringLiteral("a]\r\n\"V\"=\"2\"\r\n");
        QByteArray before;
        if (encoding == QLatin1String("Latin-1")) {
            before = text.toLatin1();
        } else if (!wide) {
            before =
                (encoding.contains(QLatin1String("BOM")) ? "\xEF\xBB\xBF" : "") + text.toUtf8();
        } else {
            const bool big = encoding.startsWith(QLatin1String("UTF-16BE"));
            if (encoding.contains(QLatin1String("BOM")))
                before = big ? "\xFE\xFF" : "\xFF\xFE";
            // Written out unit by unit, since an encoder may replace lone surrogates. U+00E9 has
            // high byte 00 and low byte E9 and becomes 00 E9 in big-endian and E9 00 in
            // little-endian order.
            for (QChar c : text) {
                const char high = char(c.unicode() >> 8);
                const char low = char(c.unicode() & 0xFF);
                before.append(big ? high : low).append(big ? low : high);
            }
        }
        const QString hive = registry::hiveFile(HKEY_CURRENT_USER);
        QVERIFY(writeBytes(hive, before));
        QCOMPARE(readString(HKEY_CURRENT_USER, "Software\\Vendor", "Name"),
                 QStringLiteral("caf\u00e9"));

        auto registerServer = entryPoint<PFN_DllRegisterServer>("DllRegisterServer");
        auto unregisterServer = entryPoint<PFN_DllUnregisterServer>("DllUnregisterServer");
        QVERIFY(registerServer && unregisterServer);
        QCOMPARE(RegSetClassesRootHive(HKEY_CURRENT_USER), ERROR_SUCCESS);
        QCOMPARE(registerServer(), S_OK);
        const QByteArray registered = readBytes(hive);
        // The old bytes have to be an unchanged prefix, so registering may only append. Reading
        // the new key back afterwards shows that the appended part is in an encoding the store
        // reads.
        QVERIFY2(registered.startsWith(before), registered.toHex(' ').constData());
        QCOMPARE(
            readString(HKEY_CURRENT_USER, userClasses + clsidKey + "\\InprocServer32", nullptr),
            builtLibrary());
        QCOMPARE(readString(HKEY_CURRENT_USER, "Software\\Vendor", "Name"),
                 QStringLiteral("caf\u00e9"));

        QCOMPARE(unregisterServer(), S_OK);
        QCOMPARE(readBytes(hive), before);
    }

    // Unregistering takes away the keys above its own that it made and left empty.
    void unregisteringRemovesTheEmptyParents() {
        useBuiltLibrary();
        QVERIFY(createComponent());
        auto registerServer = entryPoint<PFN_DllRegisterServer>("DllRegisterServer");
        auto unregisterServer = entryPoint<PFN_DllUnregisterServer>("DllUnregisterServer");
        QVERIFY(registerServer && unregisterServer);
        QCOMPARE(RegSetClassesRootHive(HKEY_CURRENT_USER), ERROR_SUCCESS);
        // init() has removed the hive files, so every key in the hive comes from this call, up to
        // Software itself. With no other program's keys below them, all the parents become empty
        // and have to go.
        QCOMPARE(registerServer(), S_OK);
        QVERIFY(keyExists(HKEY_CURRENT_USER, "Software\\Classes\\Interface"));
        QCOMPARE(unregisterServer(), S_OK);
        for (const char* k : {"Software\\Classes\\CLSID", "Software\\Classes\\Interface",
                              "Software\\Classes\\TypeLib", "Software\\Classes", "Software"})
            QVERIFY2(!keyExists(HKEY_CURRENT_USER, k), k);
        // The file itself stays, with just its header line.
        QCOMPARE(readBytes(registry::hiveFile(HKEY_CURRENT_USER)),
                 QByteArray("Windows Registry Editor Version 5.00\n"));
    }

    void exportsExactlyTheFourEntryPoints() {
        // -D with --defined-only lists the dynamic symbols the library itself provides and leaves
        // out those it imports. The posix format puts the name first on each line, so the text
        // before the first blank is enough. Comparing whole sorted lists makes an extra export
        // fail just like a missing one.
        const QString out = toolOutput(QStringLiteral("nm"),
                                       {"-D", "--defined-only", "--format=posix", builtLibrary()});
        QStringList names;
        for (const QString& line : out.split(u'\n', Qt::SkipEmptyParts))
            names << line.section(u' ', 0, 0);
        names.sort();
        QCOMPARE(names, (QStringList{"DllCanUnloadNow", "DllGetClassObject", "DllRegisterServer",
                                     "DllUnregisterServer"}));
    }

    void fileCarriesItsVersion() {
        // readelf -p prints the strings of one section, so the entries must be in the built file
        // itself. They are searched one by one, without regard to their order.
        const QString strings =
            toolOutput(QStringLiteral("readelf"), {"-p", ".twk_versioninfo", builtLibrary()});
        for (const char* entry :
             {"CompanyName=N/A", "FileDescription=Tarnwick DLL v4.00", "ProductName=Tarnwick",
              "FileVersion=4.00", "ProductVersion=4.00", "InternalName=TWK_DLL",
              "OriginalFilename=TWK_DLL.dll", "OLESelfRegister=", "Translation=0409 04B0",
              // The notice the splash and the About box show.
              "LegalCopyright=Copyright (C) 2026 The Tarnwick developers"})
            QVERIFY2(strings.contains(QLatin1String(entry)), entry);
        const QString typeLib =
            toolOutput(QStringLiteral("readelf"), {"-p", ".twk_typelib", builtLibrary()});
        // mid(1, 36) takes the braces off the 38-character id, as the section is searched for the
        // bare form.
        QVERIFY(typeLib.contains(com::guidToString(LIBID_TWK_DLL).mid(1, 36)));
        // canonicalFilePath() resolves symbolic links, so builtLibrary() may name a link as long
        // as it ends at the fully versioned file.
        QVERIFY(QFileInfo(builtLibrary()).canonicalFilePath().endsWith("libTWK_DLL.so.4.0.0"));
    }
};

QTEST_GUILESS_MAIN(ServerTest)
#include "tst_server.moc"
