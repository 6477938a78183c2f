// TWK_Class as its callers see it: the method table's order, identity and reference counts,
// and every path of a call by name.

#include "ScriptedModalSeam.h"
#include "TestSupport.h"

#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QtTest>
#include <array>
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <memory>
#include <vector>

using namespace testsupport;

namespace {

// The method table as a caller in another language lays it out: a plain table of functions
// that take the object first. If the declaration order in the contract changed, these slots
// would call the wrong methods.
struct TwkClassTable {
    // A slot is found by its position alone; the member names serve the tests. Slots 0 to 2 are
    // IUnknown's and 3 to 6 IDispatch's, so the class's own methods start at slot 7 with Main and
    // end at slot 12 with GetKeyValue. A slot added or moved here shifts all that follow it.
    HRESULT (*QueryInterface)(void*, REFIID, void**);
    ULONG (*AddRef)(void*);
    ULONG (*Release)(void*);
    HRESULT (*GetTypeInfoCount)(void*, UINT*);
    HRESULT (*GetTypeInfo)(void*, UINT, LCID, ITypeInfo**);
    HRESULT (*GetIDsOfNames)(void*, REFIID, LPOLESTR*, UINT, LCID, DISPID*);
    HRESULT (*Invoke)(void*, DISPID, REFIID, LCID, WORD, DISPPARAMS*, VARIANT*, EXCEPINFO*, UINT*);
    HRESULT (*Main)(void*);
    HRESULT (*Show_Help)(void*);
    HRESULT (*Create_File)(void*, BSTR*, BSTR*);
    HRESULT (*Create_RAList)(void*, BSTR*, BSTR*, BSTR*, BSTR*, BSTR*, BSTR*, BSTR*);
    HRESULT (*StartSysInfo)(void*);
    // The truth value comes back through the last pointer here; by name the same value arrives in
    // Invoke's result variant, see invokeGetKeyValue.
    HRESULT (*GetKeyValue)(void*, LONG*, BSTR*, BSTR*, BSTR*, VARIANT_BOOL*);
};

// The first word of a COM object is a pointer to its method table, so the object's address is read
// as a pointer to a pointer to the table and followed twice. The object must not be null, and the
// reference is into the table itself, not a copy.
const TwkClassTable& tableOf(void* object) {
    return **static_cast<TwkClassTable**>(object);
}

// The root under which initTestCase's HKEY_LOCAL_MACHINE hive is read. The value does not fit a
// signed 32-bit LONG, hence the cast: it becomes -2147483646, with the same bits.
constexpr LONG machineRoot = static_cast<LONG>(0x80000002u);

// One argument list for Invoke, built left to right and handed over right to left.
class CallArgs {
public:
    // The variant points at the string's own slot inside the Bstr, so what the called method
    // stores there can be read afterwards with textAt.
    CallArgs& text(const QString& value) {
        m_strings.push_back(std::make_unique<com::Bstr>(value));
        VARIANT v;
        VariantInit(&v);
        v.vt = VT_BSTR | VT_BYREF;
        v.pbstrVal = m_strings.back()->address();
        m_args.push_back(v);
        return *this;
    }
    // The variant gets a copy of the string pointer while the Bstr in m_strings still owns the
    // string, so the variant must not be cleared. A method that puts another string in its
    // argument cannot reach the Bstr, and textAt goes on showing the old text.
    CallArgs& textByValue(const QString& value) {
        m_strings.push_back(std::make_unique<com::Bstr>(value));
        VARIANT v;
        VariantInit(&v);
        v.vt = VT_BSTR;
        v.bstrVal = m_strings.back()->get();
        m_args.push_back(v);
        return *this;
    }
    CallArgs& number(LONG value) {
        VARIANT v;
        VariantInit(&v);
        v.vt = VT_I4;
        v.lVal = value;
        m_args.push_back(v);
        return *this;
    }
    // The index counts the strings alone and skips the numbers: after number, text, text, text,
    // index 2 is the fourth argument. An index past the end throws.
    QString textAt(std::size_t i) const { return m_strings.at(i)->text(); }
    // Create_File's file name and text, added in that order, come out as text in slot 0 and file
    // name in slot 1. The block points into m_reversed, so it holds as long as this object lives
    // and until params is called again.
    DISPPARAMS params() {
        m_reversed.assign(m_args.rbegin(), m_args.rend());
        return {m_reversed.data(), nullptr, static_cast<UINT>(m_reversed.size()), 0};
    }

private:
    // The strings are held through pointers because the variants keep addresses inside them: when
    // the vector grows it moves the pointers, while each Bstr stays where it is.
    std::vector<std::unique_ptr<com::Bstr>> m_strings;
    std::vector<VARIANT> m_args;
    std::vector<VARIANT> m_reversed;
};

// One hostile call by name: argument variants that may point at each other or at nothing.
// `args` is kept right to left, as Invoke takes it, and never grows after it is built, so
// variants may point into it.
struct Hostile {
    // A fixed array, so the addresses that byRef takes of its elements stay good while a case is
    // being built.
    std::array<VARIANT, 8> others{}; // variants the arguments refer to
    std::vector<VARIANT> args;
    com::Bstr file;
    com::Bstr text{QStringLiteral("http://hostile")};
    // Lives in the case itself so that a variant can refer to it by address for as long as the
    // call runs.
    LONG root = static_cast<LONG>(0x80000002u);
    // A case that wants an odd block fills this in; if it stays zeroed and there are arguments,
    // hostileCalls makes an ordinary block from args.
    DISPPARAMS params{};
    // Makes hostileCalls pass a null pointer in place of the block, which is a different case from
    // a block that counts no arguments.
    bool noParams = false;

    // The target may be null, or a variant that leads back to this one; nothing is followed or
    // checked here.
    static VARIANT byRef(VARIANT* target) {
        VARIANT v;
        VariantInit(&v);
        v.vt = VT_VARIANT | VT_BYREF;
        v.pvarVal = target;
        return v;
    }
    static VARIANT textRef(BSTR* target) {
        VARIANT v;
        VariantInit(&v);
        v.vt = VT_BSTR | VT_BYREF;
        v.pbstrVal = target;
        return v;
    }
    // Sets the type and no value, which is enough for cases that must be refused by their type.
    static VARIANT ofType(VARTYPE type) {
        VARIANT v;
        VariantInit(&v);
        v.vt = type;
        return v;
    }
    // Create_File's two arguments, right to left: the text in slot 0, the file name in slot 1.
    void createFile(VARIANT textArg) { args = {textArg, textRef(file.address())}; }
    // A chain of `hops` references that ends at the link text.
    VARIANT chainToText(int hops) {
        // The chain is built from its end. With 4 hops, others[3] refers to the string, others[2]
        // to others[3], others[1] to others[2] and others[0] to others[1]; the returned variant
        // refers to others[0]. That makes four variant references before the string reference.
        // `hops` must be from 1 to 8, the size of others.
        others[std::size_t(hops - 1)] = textRef(text.address());
        for (int i = hops - 2; i >= 0; --i)
            others[std::size_t(i)] = byRef(&others[std::size_t(i + 1)]);
        return byRef(&others[0]);
    }
};

// One row of the table below. hostileCalls runs build on a fresh Hostile, makes the call to member
// and compares the outcome with expected and badSlot.
struct HostileCase {
    const char* name;
    DISPID member;
    // A plain function pointer: the lambdas in the table capture nothing and so convert to it, and
    // all they change is the Hostile they are given.
    void (*build)(Hostile&);
    HRESULT expected;
    // The slot counts from the right, as in the argument array. With -1 the test does not look at
    // the reported slot at all.
    int badSlot; // -1: not reported
};

// Each ends with an error, writes nothing and leaves the object usable, except the two
// controls that show where the bound lies.
const HostileCase hostileCases[] = {
    {"variant referring to itself", DISPID_TWK_Create_File,
     [](Hostile& h) {
         // The placeholder goes in first because args has no element to take the address of until
         // createFile has filled it; then slot 0 is made to point at itself.
         h.createFile(Hostile::ofType(VT_EMPTY));
         h.args[0] = Hostile::byRef(&h.args[0]);
     },
     DISP_E_TYPEMISMATCH, 0},
    {"two variants referring to each other", DISPID_TWK_Create_File,
     [](Hostile& h) {
         // Following these goes from 0 to 1 and back to 0 without end, and neither points at
         // itself, so a check for a variant naming itself would not notice. A bound on the number
         // of steps does.
         h.others[0] = Hostile::byRef(&h.others[1]);
         h.others[1] = Hostile::byRef(&h.others[0]);
         h.createFile(Hostile::byRef(&h.others[0]));
     },
     DISP_E_TYPEMISMATCH, 0},
    {"cycle in the file name", DISPID_TWK_Create_File,
     [](Hostile& h) {
         // The text is good here, so that the error can come from the file name alone and must
         // name slot 1.
         h.createFile(Hostile::textRef(h.text.address()));
         h.others[0] = Hostile::byRef(&h.others[1]);
         h.others[1] = Hostile::byRef(&h.others[2]);
         h.others[2] = Hostile::byRef(&h.others[0]);
         h.args[1] = Hostile::byRef(&h.others[0]);
     },
     DISP_E_TYPEMISMATCH, 1},
    {"chain of five references", DISPID_TWK_Create_File,
     [](Hostile& h) { h.createFile(h.chainToText(5)); }, DISP_E_TYPEMISMATCH, 0},
    {"control: chain of four references", DISPID_TWK_Create_File,
     [](Hostile& h) { h.createFile(h.chainToText(4)); }, S_OK, -1},
    {"null variant reference", DISPID_TWK_Create_File,
     [](Hostile& h) { h.createFile(Hostile::byRef(nullptr)); }, DISP_E_TYPEMISMATCH, 0},
    {"null string reference", DISPID_TWK_Create_File,
     [](Hostile& h) { h.createFile(Hostile::textRef(nullptr)); }, DISP_E_TYPEMISMATCH, 0},
    {"reference to a null string reference", DISPID_TWK_Create_File,
     [](Hostile& h) {
         // The outer reference is good and the null lies one step further in, so the pointer has
         // to be checked again after the reference has been followed.
         h.others[0] = Hostile::textRef(nullptr);
         h.createFile(Hostile::byRef(&h.others[0]));
     },
     DISP_E_TYPEMISMATCH, 0},
    {"null number reference", DISPID_TWK_GetKeyValue,
     [](Hostile& h) {
         // GetKeyValue's arguments from right to left: the string to fill, the value's name, the
         // key and, in slot 3, the root. The three strings are good, so the number is what must be
         // refused.
         h.args = {Hostile::textRef(h.text.address()), Hostile::textRef(h.text.address()),
                   Hostile::textRef(h.text.address()), Hostile::ofType(VT_I4 | VT_BYREF)};
     },
     DISP_E_TYPEMISMATCH, 3},
    {"null short reference", DISPID_TWK_GetKeyValue,
     [](Hostile& h) {
         // As before, but with a reference to a 16-bit number, a type apart from the 32-bit one
         // that needs its own null check.
         h.args = {Hostile::textRef(h.text.address()), Hostile::textRef(h.text.address()),
                   Hostile::textRef(h.text.address()), Hostile::ofType(VT_I2 | VT_BYREF)};
     },
     DISP_E_TYPEMISMATCH, 3},
    {"null out string", DISPID_TWK_GetKeyValue,
     [](Hostile& h) {
         // The root is a good reference here, which leaves the string to be filled, in slot 0, as
         // the one bad argument.
         VARIANT root = Hostile::ofType(VT_I4 | VT_BYREF);
         root.plVal = &h.root;
         h.args = {Hostile::textRef(nullptr), Hostile::textRef(h.text.address()),
                   Hostile::textRef(h.text.address()), root};
     },
     DISP_E_TYPEMISMATCH, 0},
    {"empty variant for text", DISPID_TWK_Create_File,
     [](Hostile& h) { h.createFile(Hostile::ofType(VT_EMPTY)); }, DISP_E_TYPEMISMATCH, 0},
    {"null variant for text", DISPID_TWK_Create_File,
     [](Hostile& h) { h.createFile(Hostile::ofType(VT_NULL)); }, DISP_E_TYPEMISMATCH, 0},
    {"truth value for text", DISPID_TWK_Create_File,
     [](Hostile& h) { h.createFile(Hostile::ofType(VT_BOOL)); }, DISP_E_TYPEMISMATCH, 0},
    {"unknown type", DISPID_TWK_Create_File,
     [](Hostile& h) { h.createFile(Hostile::ofType(0x7FFF)); }, DISP_E_TYPEMISMATCH, 0},
    {"unknown type by reference", DISPID_TWK_Create_File,
     [](Hostile& h) { h.createFile(Hostile::ofType(VT_BYREF | 0x0FFF)); }, DISP_E_TYPEMISMATCH, 0},
    {"text for the root", DISPID_TWK_GetKeyValue,
     [](Hostile& h) {
         // The same string reference stands in all four slots. Slots 0 to 2 take a string; slot 3
         // wants the root's number, so that is the slot reported.
         const VARIANT t = Hostile::textRef(h.text.address());
         h.args = {t, t, t, t};
     },
     DISP_E_TYPEMISMATCH, 3},
    {"no arguments", DISPID_TWK_Create_File, [](Hostile&) {}, DISP_E_BADPARAMCOUNT, -1},
    {"no parameter block", DISPID_TWK_Create_File, [](Hostile& h) { h.noParams = true; },
     DISP_E_BADPARAMCOUNT, -1},
    {"count without an array", DISPID_TWK_Create_File,
     [](Hostile& h) {
         h.noParams = false;
         // The count of 2 is right for Create_File, so the call cannot be refused for its count:
         // the missing array has to be noticed before an argument is read. The nonzero count also
         // keeps hostileCalls from replacing this block.
         h.params = {nullptr, nullptr, 2, 0};
     },
     E_INVALIDARG, -1},
    {"named arguments without their array", DISPID_TWK_Create_File,
     [](Hostile& h) {
         h.createFile(Hostile::textRef(h.text.address()));
         // Two good arguments, and one named argument counted with no array behind it. The refusal
         // has to come from the count, before the null array is read.
         h.params = {h.args.data(), nullptr, 2, 1};
     },
     DISP_E_NONAMEDARGS, -1},
    {"count far beyond the array", DISPID_TWK_Create_File,
     [](Hostile& h) {
         h.createFile(Hostile::textRef(h.text.address()));
         // The array holds two entries. The count must be compared with the method's own number of
         // arguments before any entry is read, or the reading would run far past the end.
         h.params = {h.args.data(), nullptr, 0xFFFFFFFFu, 0};
     },
     DISP_E_BADPARAMCOUNT, -1},
    {"eight entries for a play list", DISPID_TWK_Create_RAList,
     [](Hostile& h) { h.args.assign(8, Hostile::textRef(h.text.address())); }, DISP_E_BADPARAMCOUNT,
     -1},
    {"one null entry in a play list", DISPID_TWK_Create_RAList,
     [](Hostile& h) {
         // Six entries and then the file name, which goes last because it is the leftmost
         // argument. Slot 0 is the sixth entry and slot 5 the first, so the null in slot 2 stands
         // for the fourth entry.
         h.args.assign(6, Hostile::textRef(h.text.address()));
         h.args[2] = Hostile::textRef(nullptr);
         h.args.push_back(Hostile::textRef(h.file.address()));
     },
     DISP_E_TYPEMISMATCH, 2},
    {"control: failing write raises an exception", DISPID_TWK_Create_File,
     [](Hostile& h) {
         // hostileCalls has already stored a path here. Writing through address() frees nothing,
         // so the old string is freed by hand before another takes its place.
         SysFreeString(*h.file.address());
         *h.file.address() = com::toBstr(QStringLiteral("/nonexistent-folder/x.url"));
         // The arguments themselves are good: the call gets past all the argument checks and fails
         // at the writing, so it comes back as an exception and not as a bad slot.
         h.createFile(Hostile::textRef(h.text.address()));
     },
     DISP_E_EXCEPTION, -1},
};

} // namespace

// The tests share one component and one folder, both set up in initTestCase. They keep apart by
// using file names of their own, such as slot.url, byname.url and null.url; where the rows of one
// test share a name, the test has to clear it or start a new folder.
class DispatchTest : public QObject {
    Q_OBJECT

private:
    // Serves both as the registry folder, holding the hive, and as the place where the tests write
    // their files.
    QTemporaryDir m_dir;
    com::Ptr<_TWK_Class> m_twk;

    // Looks up a single name and returns the id, with the call's result in `hr` where the caller
    // wants it. The id starts as 12345, which no test expects, so a lookup that leaves it
    // untouched is not taken for DISPID_UNKNOWN.
    DISPID idOf(const QString& name, HRESULT* hr = nullptr) {
        std::u16string n = name.toStdU16String();
        LPOLESTR names[] = {n.data()};
        DISPID id = 12345;
        const HRESULT r = m_twk->GetIDsOfNames(IID_NULL, names, 1, LOCALE_USER_DEFAULT, &id);
        if (hr)
            *hr = r;
        return id;
    }

    // Calls by name with the arguments in `args`, which must outlive the call because the block
    // points into it. The result, the exception and the bad slot may each be left out, and then go
    // to Invoke as null.
    HRESULT invoke(DISPID id, CallArgs& args, VARIANT* result = nullptr, EXCEPINFO* info = nullptr,
                   UINT* argErr = nullptr) {
        DISPPARAMS p = args.params();
        return m_twk->Invoke(id, IID_NULL, LOCALE_USER_DEFAULT, DISPATCH_METHOD, &p, result, info,
                             argErr);
    }

private slots:
    // If a check fails here, Qt Test runs none of the test functions, so they may take m_twk for
    // granted.
    void initTestCase() {
        QVERIFY(m_dir.isValid());
        useRegistryFolder(m_dir.path());
        // One key with one value: methodTableOrder and invokeGetKeyValue read "hello" back from
        // it, and SOFTWARE\Nowhere is absent from it on purpose.
        QVERIFY(writeHive(m_dir.path(), "HKEY_LOCAL_MACHINE",
                          "[HKEY_LOCAL_MACHINE\\SOFTWARE\\Tarnwick Test]\r\n"
                          "\"Text\"=\"hello\"\r\n"));
        useBuiltLibrary();
        m_twk = createComponent();
        QVERIFY(m_twk);
    }

    // Calls through the table laid out by hand and tells the methods apart by what they leave
    // behind: a shortcut file, a play list, a registry value, a message. S_OK alone would not show
    // which method had answered.
    void methodTableOrder() {
        void* object = m_twk.get();
        const TwkClassTable& t = tableOf(object);

        QCOMPARE(t.Main(object), S_OK);

        com::Bstr file(m_dir.filePath(QStringLiteral("slot.url")));
        com::Bstr text(QStringLiteral("http://slot"));
        QCOMPARE(t.Create_File(object, file.address(), text.address()), S_OK);
        QCOMPARE(readBytes(file.text()), QByteArray("[InternetShortcut]\r\nURL=http://slot\r\n"));

        com::Bstr list(m_dir.filePath(QStringLiteral("slot.ram")));
        // Entries 1 and 3 are filled and the other four are empty. Empty entries leave no blank
        // line, so the list holds "1" and "3" and nothing between them.
        com::Bstr e1(QStringLiteral("1")), e2, e3(QStringLiteral("3")), e4, e5, e6;
        QCOMPARE(t.Create_RAList(object, list.address(), e1.address(), e2.address(), e3.address(),
                                 e4.address(), e5.address(), e6.address()),
                 S_OK);
        QCOMPARE(readBytes(list.text()), QByteArray("1\r\n3\r\n"));

        LONG root = machineRoot;
        com::Bstr key(QStringLiteral("SOFTWARE\\Tarnwick Test"));
        com::Bstr value(QStringLiteral("Text"));
        // The string and the truth value both start out different from what is expected, so the
        // checks below cannot pass unless the call wrote to them.
        com::Bstr read(QStringLiteral("untouched"));
        VARIANT_BOOL found = VARIANT_FALSE;
        QCOMPARE(
            t.GetKeyValue(object, &root, key.address(), value.address(), read.address(), &found),
            S_OK);
        QCOMPARE(found, VARIANT_TRUE);
        QCOMPARE(read.text(), QStringLiteral("hello"));
        // The root goes in by pointer, yet the method must not change it.
        QCOMPARE(root, machineRoot);

        // The slot before Create_File is Show_Help and the one after Create_RAList is
        // StartSysInfo: the one shows a window, the other the unavailable message here.
        forms::ScriptedModalSeam seam;
        // Having nothing but the message to show still counts as success here: the call returns
        // S_OK once the box has been answered.
        QCOMPARE(t.StartSysInfo(object), S_OK);
        QCOMPARE(seam.asked().size(), 1);
        QCOMPARE(seam.asked().first().message.title, QStringLiteral("Tarnwick DLL"));

        // Starts at 7 so that the 0, which tells callers there is no type information, must have
        // been written by the call.
        UINT count = 7;
        QCOMPARE(t.GetTypeInfoCount(object, &count), S_OK);
        QCOMPARE(count, 0u);
        // Show_Help is compared and not called, because it would open a window. Its place is held
        // by its neighbours: Main was called in slot 7 and Create_File in slot 9, which leaves
        // slot 8 for it.
        QVERIFY(reinterpret_cast<void*>(t.Show_Help) != reinterpret_cast<void*>(t.Main));
    }

    // Works on an object of its own: the counts below are exact, and references held on the shared
    // m_twk would disturb them.
    void identityAndReferenceCounts() {
        com::Ptr<_TWK_Class> object = createComponent();
        QVERIFY(object);
        const TwkClassTable& t = tableOf(object.get());
        QCOMPARE(t.AddRef(object.get()), 2u);
        QCOMPARE(t.Release(object.get()), 1u);

        // Each successful QueryInterface adds a reference, so the count goes from 1 to 4. The
        // three releases below then return 3, 2 and 1, and the last reference stays with the smart
        // pointer.
        void* asUnknown = nullptr;
        void* asDispatch = nullptr;
        void* asClass = nullptr;
        QCOMPARE(object->QueryInterface(IID_IUnknown, &asUnknown), S_OK);
        QCOMPARE(object->QueryInterface(IID_IDispatch, &asDispatch), S_OK);
        QCOMPARE(object->QueryInterface(IID__TWK_Class, &asClass), S_OK);
        // COM wants the same IUnknown pointer each time for one object. Here the other two
        // interfaces share that address too, so a single method table serves all three.
        QCOMPARE(asUnknown, static_cast<void*>(object.get()));
        QCOMPARE(asDispatch, asUnknown);
        QCOMPARE(asClass, asUnknown);
        QCOMPARE(object->Release(), 3u);
        QCOMPARE(object->Release(), 2u);
        QCOMPARE(object->Release(), 1u);

        // Starts as a non-null value that is never followed, to show that a refused interface sets
        // the caller's pointer to null instead of leaving it as it was.
        void* other = reinterpret_cast<void*>(0x1);
        QCOMPARE(object->QueryInterface(IID_IClassFactory, &other), E_NOINTERFACE);
        QCOMPARE(other, nullptr);
        QCOMPARE(object->QueryInterface(IID_IUnknown, nullptr), E_POINTER);
    }

    // The names are given in the declared spelling, in capitals and in small letters. The ids
    // travel as int, the type of the column, and are turned back into DISPID for the comparison.
    void namesAreCaseInsensitive_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<int>("id");
        QTest::newRow("Main") << "Main" << int(DISPID_TWK_Main);
        QTest::newRow("show_help") << "show_help" << int(DISPID_TWK_Show_Help);
        QTest::newRow("CREATE_FILE") << "CREATE_FILE" << int(DISPID_TWK_Create_File);
        QTest::newRow("create_ralist") << "create_ralist" << int(DISPID_TWK_Create_RAList);
        QTest::newRow("StartSysInfo") << "startsysinfo" << int(DISPID_TWK_StartSysInfo);
        QTest::newRow("GetKeyValue") << "GetKeyValue" << int(DISPID_TWK_GetKeyValue);
    }

    void namesAreCaseInsensitive() {
        QFETCH(QString, name);
        QFETCH(int, id);
        // Starts as a failure, so that S_OK has to come from the lookup.
        HRESULT hr = E_FAIL;
        QCOMPARE(idOf(name, &hr), DISPID(id));
        QCOMPARE(hr, S_OK);
    }

    void unknownNames() {
        HRESULT hr = S_OK;
        // One letter longer than a real method name: a comparison that stopped at the end of the
        // known name would accept it.
        QCOMPARE(idOf(QStringLiteral("Create_Files"), &hr), DISPID_UNKNOWN);
        QCOMPARE(hr, DISP_E_UNKNOWNNAME);
        QCOMPARE(idOf(QString(), &hr), DISPID_UNKNOWN);
        QCOMPARE(hr, DISP_E_UNKNOWNNAME);

        // Argument names are not known: the method is found, the argument is not.
        std::u16string method = u"Create_File", arg = u"FileName";
        // The first name is the method's and the rest are those of its arguments. One unknown name
        // fails the whole call, but the ids are filled in all the same: the method's own, and
        // DISPID_UNKNOWN for the argument.
        LPOLESTR names[] = {method.data(), arg.data()};
        DISPID ids[2] = {0, 0};
        QCOMPARE(m_twk->GetIDsOfNames(IID_NULL, names, 2, 0, ids), DISP_E_UNKNOWNNAME);
        QCOMPARE(ids[0], DISPID(DISPID_TWK_Create_File));
        QCOMPARE(ids[1], DISPID_UNKNOWN);

        // The interface argument is reserved and must be IID_NULL; it is refused even though the
        // one name asked for is a good one.
        QCOMPARE(m_twk->GetIDsOfNames(IID_IDispatch, names, 1, 0, ids), DISP_E_UNKNOWNINTERFACE);
    }

    void invokeWritesThroughByValueAndByReference() {
        const QString file = m_dir.filePath(QStringLiteral("byname.url"));
        CallArgs byRef;
        byRef.text(file).text(QStringLiteral("http://ref"));
        VARIANT result;
        VariantInit(&result);
        result.vt = VT_I4; // whatever stood there, an empty result replaces it
        QCOMPARE(invoke(DISPID_TWK_Create_File, byRef, &result), S_OK);
        QCOMPARE(result.vt, VARTYPE(VT_EMPTY));
        QCOMPARE(readBytes(file), QByteArray("[InternetShortcut]\r\nURL=http://ref\r\n"));
        QCOMPARE(byRef.textAt(0), file); // arguments come back unchanged

        CallArgs byValue;
        // With "( RealAudio ) " in front, the rest of the text is written as a bare line and not
        // as a shortcut. The file still held the longer text of the first call, so the exact
        // comparison also shows that it was replaced as a whole.
        byValue.textByValue(file).textByValue(QStringLiteral("( RealAudio ) http://val"));
        QCOMPARE(invoke(DISPID_TWK_Create_File, byValue), S_OK);
        QCOMPARE(readBytes(file), QByteArray("http://val\r\n"));
    }

    void invokeGetKeyValue() {
        CallArgs args;
        // The third string, textAt(2), is the one to be filled; whether the value was found comes
        // back in the result variant.
        args.number(machineRoot)
            .text(QStringLiteral("SOFTWARE\\Tarnwick Test"))
            .text(QStringLiteral("Text"))
            .text(QString());
        VARIANT result;
        VariantInit(&result);
        QCOMPARE(invoke(DISPID_TWK_GetKeyValue, args, &result), S_OK);
        QCOMPARE(result.vt, VARTYPE(VT_BOOL));
        QCOMPARE(result.boolVal, VARIANT_TRUE);
        QCOMPARE(args.textAt(2), QStringLiteral("hello"));

        // A key that does not exist is no error: the call returns S_OK with a false result, and
        // the "old" in the string to be filled is replaced by an empty one.
        CallArgs missing;
        missing.number(machineRoot).text(QStringLiteral("SOFTWARE\\Nowhere")).text("x").text("old");
        QCOMPARE(invoke(DISPID_TWK_GetKeyValue, missing, &result), S_OK);
        QCOMPARE(result.boolVal, VARIANT_FALSE);
        QCOMPARE(missing.textAt(2), QString());

        // A by-value KeyVal is accepted; what is read stays with the call.
        CallArgs byValue;
        byValue.number(machineRoot).text(QStringLiteral("SOFTWARE\\Tarnwick Test")).text("Text");
        byValue.textByValue(QStringLiteral("old"));
        QCOMPARE(invoke(DISPID_TWK_GetKeyValue, byValue, &result), S_OK);
        QCOMPARE(result.boolVal, VARIANT_TRUE);
        QCOMPARE(byValue.textAt(2), QStringLiteral("old"));
    }

    // Each letter of the shape adds one argument from left to right, so the last letter is slot 0.
    void invokeErrors_data() {
        QTest::addColumn<int>("member");
        QTest::addColumn<QString>("shape"); // t: text, n: number
        QTest::addColumn<int>("expected");
        QTest::addColumn<int>("badSlot");
        QTest::newRow("unknown member") << 99 << "" << int(DISP_E_MEMBERNOTFOUND) << -1;
        QTest::newRow("too few") << int(DISPID_TWK_Create_File) << "t" << int(DISP_E_BADPARAMCOUNT)
                                 << -1;
        QTest::newRow("too many") << int(DISPID_TWK_Main) << "t" << int(DISP_E_BADPARAMCOUNT) << -1;
        QTest::newRow("list of six")
            << int(DISPID_TWK_Create_RAList) << "tttttt" << int(DISP_E_BADPARAMCOUNT) << -1;
        // Slots count from the right: the second of two arguments is slot 0.
        QTest::newRow("number for text")
            << int(DISPID_TWK_Create_File) << "tn" << int(DISP_E_TYPEMISMATCH) << 0;
        // The root is the leftmost of four arguments and therefore slot 3.
        QTest::newRow("text for root")
            << int(DISPID_TWK_GetKeyValue) << "tttt" << int(DISP_E_TYPEMISMATCH) << 3;
    }

    void invokeErrors() {
        QFETCH(int, member);
        QFETCH(QString, shape);
        QFETCH(int, expected);
        QFETCH(int, badSlot);
        CallArgs args;
        // All the texts are the same path, so a call that wrongly got through to the writing would
        // leave never.url behind, and the last check would find it.
        for (QChar c : shape)
            c == u'n' ? args.number(1) : args.text(m_dir.filePath(QStringLiteral("never.url")));
        // No case has a slot 77, so where a slot is expected it must have been written by the
        // call.
        UINT argErr = 77;
        QCOMPARE(invoke(member, args, nullptr, nullptr, &argErr), HRESULT(expected));
        if (badSlot >= 0)
            QCOMPARE(argErr, UINT(badSlot));
        QVERIFY(!QFileInfo::exists(m_dir.filePath(QStringLiteral("never.url"))));
    }

    void invokeRefusesNamedArgumentsAndOtherInterfaces() {
        CallArgs args;
        args.text(QStringLiteral("a")).text(QStringLiteral("b"));
        // The two arguments are good for Create_File as they stand; the named ones added to the
        // block are the sole reason for the refusal.
        DISPPARAMS p = args.params();
        DISPID named[] = {0, 1};
        p.rgdispidNamedArgs = named;
        p.cNamedArgs = 2;
        QCOMPARE(m_twk->Invoke(DISPID_TWK_Create_File, IID_NULL, 0, DISPATCH_METHOD, &p, nullptr,
                               nullptr, nullptr),
                 DISP_E_NONAMEDARGS);
        // Main takes no arguments, so this empty block is right for it, and the two calls below
        // fail over the interface and the kind of call alone.
        DISPPARAMS none{nullptr, nullptr, 0, 0};
        QCOMPARE(m_twk->Invoke(DISPID_TWK_Main, IID_IDispatch, 0, DISPATCH_METHOD, &none, nullptr,
                               nullptr, nullptr),
                 DISP_E_UNKNOWNINTERFACE);
        QCOMPARE(m_twk->Invoke(DISPID_TWK_Main, IID_NULL, 0, 0x4 /* property put */, &none, nullptr,
                               nullptr, nullptr),
                 DISP_E_MEMBERNOTFOUND);
    }

    // Every hostile call is answered with an error; the caller's EXCEPINFO, stale here, is
    // overwritten and never freed (freeing these pointers would crash); nothing is written;
    // and the object goes on working.
    void hostileCalls_data() {
        // The row carries just the index, since a HostileCase with its function pointer is not a
        // type that Qt Test can hold in a column as it is.
        QTest::addColumn<int>("index");
        for (int i = 0; i < int(std::size(hostileCases)); ++i)
            QTest::newRow(hostileCases[i].name) << i;
    }

    void hostileCalls() {
        QFETCH(int, index);
        const HostileCase& c = hostileCases[index];
        const QString file = m_dir.filePath(QStringLiteral("hostile.url"));
        // The control that succeeds writes this file, and the rows after it would then find it and
        // fail the check that nothing was written.
        QFile::remove(file);
        Hostile h;
        *h.file.address() = com::toBstr(file);
        // Room for more entries than any case uses, the largest having eight, so filling args in
        // build does not move the elements that variants may point at.
        h.args.reserve(16);
        c.build(h);
        // An ordinary block is made just where the case left its own untouched. "count without an
        // array" has a count of 2 and is kept; "no arguments" has empty args and goes in as a
        // zeroed block.
        if (!h.params.rgvarg && h.params.cArgs == 0 && !h.args.empty())
            h.params = {h.args.data(), nullptr, UINT(h.args.size()), 0};

        EXCEPINFO stale;
        std::memset(&stale, 0xA5, sizeof stale); // what an uninitialised one may hold
        stale.bstrDescription = reinterpret_cast<BSTR>(std::uintptr_t(0x10));
        UINT argErr = 77;
        const HRESULT hr =
            m_twk->Invoke(c.member, IID_NULL, LOCALE_USER_DEFAULT, DISPATCH_METHOD,
                          h.noParams ? nullptr : &h.params, nullptr, &stale, &argErr);
        QCOMPARE(hr, c.expected);
        if (c.badSlot >= 0)
            QCOMPARE(argErr, UINT(c.badSlot));
        // An exception is the one outcome that brings strings with it, and the caller has to free
        // them.
        if (hr == DISP_E_EXCEPTION) {
            QVERIFY(com::fromBstr(stale.bstrDescription).contains(QLatin1String("x.url")));
            ClearExcepInfo(&stale);
        } else {
            // In the other outcomes, success included, both strings must have been set to null, so
            // that a caller who clears the structure afterwards frees nothing stale.
            QCOMPARE(stale.bstrDescription, BSTR(nullptr));
            QCOMPARE(stale.bstrSource, BSTR(nullptr));
        }
        // This holds for the controls as well: the chain of four references must write the file,
        // and the failing write must not.
        QCOMPARE(QFileInfo::exists(file), hr == S_OK);

        // Still healthy: the next ordinary call works.
        const QString after = m_dir.filePath(QStringLiteral("after.url"));
        CallArgs ok;
        ok.text(after).text(QStringLiteral("http://after"));
        QCOMPARE(invoke(DISPID_TWK_Create_File, ok), S_OK);
        QCOMPARE(readBytes(after), QByteArray("[InternetShortcut]\r\nURL=http://after\r\n"));
    }

    // Through the method table a null where a string or a result belongs is E_POINTER.
    void methodTableRefusesNullPointers() {
        const QString file = m_dir.filePath(QStringLiteral("null.url"));
        com::Bstr name(file), text(QStringLiteral("x")), empty;
        LONG root = machineRoot;
        VARIANT_BOOL found = VARIANT_FALSE;
        QCOMPARE(m_twk->Create_File(nullptr, text.address()), E_POINTER);
        QCOMPARE(m_twk->Create_File(name.address(), nullptr), E_POINTER);
        // The null stands among good entries, so checking the first or the last one would not be
        // enough.
        QCOMPARE(m_twk->Create_RAList(name.address(), text.address(), text.address(), nullptr,
                                      text.address(), text.address(), text.address()),
                 E_POINTER);
        QCOMPARE(
            m_twk->GetKeyValue(nullptr, text.address(), text.address(), empty.address(), &found),
            E_POINTER);
        QCOMPARE(
            m_twk->GetKeyValue(&root, text.address(), text.address(), empty.address(), nullptr),
            E_POINTER);
        // Has to come before the last call, which writes this very file to show that the same two
        // strings are accepted when neither is null.
        QVERIFY(!QFileInfo::exists(file));
        QCOMPARE(m_twk->Create_File(name.address(), text.address()), S_OK);
    }

    // What the files cannot hold exactly is refused before any file is touched, through the
    // method table and by name alike: E_INVALIDARG, quietly (no message box, as for a file that
    // cannot be written), and by name a description that names the argument. An unpaired
    // surrogate would write another name or text (U+FFFD in its place), a CR or LF another line,
    // a NUL would cut a name short. A surrogate pair is an ordinary character.
    void refusesWhatCannotBeWrittenExactly_data() {
        // A row holds two values for Create_File and seven for Create_RAList, the file name first.
        // The refusals count positions from 1 in UTF-16 units and call the entries URL1 to URL6.
        QTest::addColumn<int>("member");
        QTest::addColumn<QStringList>("values"); // the file name in the folder, then the texts
        QTest::addColumn<QString>("refusal");    // how the description goes on; empty: written

        const int file = DISPID_TWK_Create_File;
        const int list = DISPID_TWK_Create_RAList;
        // Halves of one surrogate pair. Together they give 0x10000 + 0x3D * 0x400 + 0x200 =
        // 0x1F600; either one alone is no character.
        const QString high(QChar(0xD83D));
        const QString low(QChar(0xDE00));
        // Made from a QChar because a NUL inside a string literal would end the text right there.
        const QString nul(QChar(0));
        const QString pair = high + low; // U+1F600
        QTest::newRow("file: unpaired surrogate in the name")
            << file << QStringList{"a" + high + ".url", "http://x"}
            << "FileName holds an unpaired surrogate (U+D83D) at position 2";
        QTest::newRow("file: NUL in the name") << file << QStringList{"o" + nul + "ld.url", "x"}
                                               << "FileName holds a NUL character at position 2";
        QTest::newRow("file: CR in the text")
            << file << QStringList{"old.url", "http://a\r"}
            << "URLtxt holds a carriage return (CR) at position 9";
        // Written as it is, this text would add a second line, "IconFile=x", to the shortcut.
        QTest::newRow("file: LF in the text")
            << file << QStringList{"old.url", "http://a\nIconFile=x"}
            << "URLtxt holds a line feed (LF) at position 9";
        QTest::newRow("file: NUL in the text")
            << file << QStringList{"old.url", "http://a" + nul + "b"}
            << "URLtxt holds a NUL character at position 9";
        QTest::newRow("file: an escape sequence in the text")
            << file << QStringList{"old.url", "http://a/\x1b[31m"}
            << "URLtxt holds a control character (U+001B) at position 10";
        QTest::newRow("file: a non-character in the text")
            << file << QStringList{"old.url", "http://a/" + QString(QChar(0xFFFE))}
            << "URLtxt holds a non-character (U+FFFE) at position 10";
        QTest::newRow("list: a tab in the second entry")
            << list << QStringList{"old.url", "http://1", "http://2\tx", "", "", "", ""}
            << "URL2 holds a control character (U+0009) at position 9";
        QTest::newRow("control: control characters in a name are the file system's")
            << file << QStringList{"tab\tname.url", "http://x"} << "";
        QTest::newRow("file: low surrogate alone in a stream")
            << file << QStringList{"old.url", "( RealAudio ) http://s/" + low}
            << "URLtxt holds an unpaired surrogate (U+DE00) at position 24";
        QTest::newRow("list: unpaired surrogate in the name")
            << list << QStringList{high + ".ram", "1", "", "", "", "", ""}
            << "FileName holds an unpaired surrogate (U+D83D) at position 1";
        // Two characters are at fault here, the CR at 9 and the LF at 10, and the description
        // names the first.
        QTest::newRow("list: CR LF in the third entry")
            << list << QStringList{"old.url", "http://1", "", "http://3\r\nhttp://evil", "", "", ""}
            << "URL3 holds a carriage return (CR) at position 9";
        QTest::newRow("list: LF ending the sixth entry")
            << list << QStringList{"old.url", "", "", "", "", "", "x\n"}
            << "URL6 holds a line feed (LF) at position 2";
        // An entry that is nothing but a NUL has a length of 1. It must be refused, not passed
        // over as an empty one.
        QTest::newRow("list: NUL as the first entry")
            << list << QStringList{"old.url", nul, "", "", "", "", ""}
            << "URL1 holds a NUL character at position 1";
        // The high half is the last character, so the check must cope with there being no next one
        // to look at.
        QTest::newRow("list: high surrogate ending the fourth entry")
            << list << QStringList{"old.url", "", "", "", "http://4" + high, "", ""}
            << "URL4 holds an unpaired surrogate (U+D83D) at position 9";
        QTest::newRow("control: file with a surrogate pair")
            << file << QStringList{"smile" + pair + ".url", "http://h/" + pair} << "";
        // The empty first entry is left out, so the pair is the one line in the list.
        QTest::newRow("control: list with a surrogate pair")
            << list << QStringList{"smile" + pair + ".ram", "", pair, "", "", "", ""} << "";
    }

    void refusesWhatCannotBeWrittenExactly() {
        QFETCH(int, member);
        QFETCH(QStringList, values);
        QFETCH(QString, refusal);
        QTemporaryDir folder;
        // Many rows name this file as their target: its contents show whether a refused call had
        // already opened or emptied it.
        QVERIFY(writeBytes(folder.filePath(QStringLiteral("old.url")), "keep"));
        // The name is given from the working folder, so that positions count within it.
        const QString workingFolder = QDir::currentPath();
        QVERIFY(QDir::setCurrent(folder.path()));
        // Runs on the early returns of failed checks too. Being declared after the folder, it is
        // destroyed first, so the process has left the folder by the time that is removed.
        const auto back = qScopeGuard([&] { QDir::setCurrent(workingFolder); });
        forms::ScriptedModalSeam seam; // nothing may be asked

        std::vector<std::unique_ptr<com::Bstr>> texts;
        for (const QString& v : values)
            texts.push_back(std::make_unique<com::Bstr>(v));
        // Throws if a row has fewer values than the method takes, which would otherwise be a read
        // past the end.
        const auto at = [&](std::size_t i) { return texts.at(i)->address(); };
        const HRESULT direct =
            member == DISPID_TWK_Create_File
                ? m_twk->Create_File(at(0), at(1))
                : m_twk->Create_RAList(at(0), at(1), at(2), at(3), at(4), at(5), at(6));
        CallArgs args;
        for (const QString& v : values)
            args.text(v);
        EXCEPINFO info{};
        const HRESULT byName = invoke(member, args, nullptr, &info);
        // The description and the code are copied out first, because ClearExcepInfo releases what
        // the structure holds.
        const QString description = com::fromBstr(info.bstrDescription);
        const HRESULT scode = info.scode;
        ClearExcepInfo(&info);
        QVERIFY(seam.asked().isEmpty());

        if (refusal.isEmpty()) {
            QCOMPARE(direct, S_OK);
            QCOMPARE(byName, S_OK);
            // Both calls wrote the same file, one after the other. The text is expected once, so
            // the second call must have replaced the first one's work and not added to it.
            QByteArray expected;
            if (member == DISPID_TWK_Create_File)
                expected = "[InternetShortcut]\r\nURL=" + values[1].toUtf8() + "\r\n";
            // The test of the member stands in the loop's condition, so for Create_File the loop
            // does not run at all.
            for (qsizetype i = 1; member == DISPID_TWK_Create_RAList && i < values.size(); ++i)
                if (!values[i].isEmpty())
                    expected += values[i].toUtf8() + "\r\n";
            QCOMPARE(readBytes(folder.filePath(values[0])), expected);
            return;
        }
        // The same refusal takes two forms: the method table returns E_INVALIDARG itself, while by
        // name it is carried in the exception's scode and Invoke returns DISP_E_EXCEPTION.
        QCOMPARE(direct, E_INVALIDARG);
        QCOMPARE(byName, DISP_E_EXCEPTION);
        QCOMPARE(scode, E_INVALIDARG);
        // The comma ends the position, so that an expected "position 2" cannot be met by "position
        // 24".
        QVERIFY2(description.startsWith(QStringLiteral("Invalid procedure call or argument: ") +
                                        refusal + u','),
                 qPrintable(description));
        QVERIFY2(description.endsWith(QStringLiteral("; nothing was written")),
                 qPrintable(description));
        // Neither the name given nor another in its place, and the file that was there is kept.
        QCOMPARE(QDir(folder.path()).entryList(QDir::Files | QDir::Hidden | QDir::System),
                 QStringList{QStringLiteral("old.url")});
        QCOMPARE(readBytes(folder.filePath(QStringLiteral("old.url"))), QByteArray("keep"));
    }

    void failingOperationRaisesAnException() {
        // The folder is missing, so the name passes the argument checks and the system itself
        // refuses the file with ENOENT.
        const QString file = m_dir.filePath(QStringLiteral("no such folder/a.url"));
        CallArgs args;
        args.text(file).text(QStringLiteral("http://x"));
        EXCEPINFO info{};
        QCOMPARE(invoke(DISPID_TWK_Create_File, args, nullptr, &info), DISP_E_EXCEPTION);
        // The system's error number comes through in the code and its wording in the description,
        // so a caller by name can learn the cause from either.
        QCOMPARE(info.scode, HRESULT_FROM_ERRNO(ENOENT));
        QCOMPARE(com::fromBstr(info.bstrSource), QStringLiteral("TWK_DLL.TWK_Class"));
        const QString description = com::fromBstr(info.bstrDescription);
        QVERIFY2(description.contains(file), qPrintable(description));
        QVERIFY2(description.contains(QString::fromLocal8Bit(std::strerror(ENOENT))),
                 qPrintable(description));
        ClearExcepInfo(&info);

        // Without room for the exception the failure still comes back.
        QCOMPARE(invoke(DISPID_TWK_Create_File, args), DISP_E_EXCEPTION);
    }
};

// Makes an application object before the tests run, so the component is used here inside a Qt
// program that already has one.
QTEST_MAIN(DispatchTest)
#include "tst_dispatch.moc"
