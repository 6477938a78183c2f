// The component runtime's own pieces: identifiers, strings and failure codes.

#include "component/ComRuntime.h"

#include <QtTest>
#include <cerrno>
#include <cstring>

// Checks the com helpers mostly by round trips: GUID text is parsed and printed again, strings go
// through a BSTR and back, and errno values through an HRESULT and back. The GUID case is driven
// by rows, the others hold their values in the body, and no test leaves state for another.
class ComponentTest : public QObject {
    Q_OBJECT

private slots:
    void guidText_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("valid");
        QTest::newRow("braced") << "{48551731-83DF-415B-9B92-30F873F231F6}" << true;
        QTest::newRow("lower case, bare") << "48551731-83df-415b-9b92-30f873f231f6" << true;
        QTest::newRow("short group") << "{48551731-83DF-415B-9B9-30F873F231F6}" << false;
        QTest::newRow("not hex") << "{4855173G-83DF-415B-9B92-30F873F231F6}" << false;
        QTest::newRow("empty") << "" << false;
    }

    void guidText() {
        QFETCH(QString, text);
        QFETCH(bool, valid);
        const std::optional<GUID> guid = com::guidFromString(text);
        QCOMPARE(guid.has_value(), valid);
        if (valid) {
            // Printing gives upper case in braces whatever form was read, so the bare lower-case
            // row expects {48551731-83DF-...} back.
            QString braced = text.toUpper();
            if (!braced.startsWith(u'{'))
                braced = u'{' + braced + u'}';
            QCOMPARE(com::guidToString(*guid), braced);
        }
    }

    // The zero in the middle shows that the stored length counts: a conversion stopping at the
    // first zero would give "a", not three characters.
    void bstrKeepsLengthAndEmbeddedNul() {
        const OLECHAR text[] = {u'a', 0, u'b'};
        BSTR b = SysAllocStringLen(text, 3);
        QCOMPARE(SysStringLen(b), 3u);
        // The terminator lies past the three counted characters.
        QCOMPARE(b[3], OLECHAR(0));
        QCOMPARE(com::fromBstr(b), QString::fromUtf16(text, 3));
        SysFreeString(b);
        QCOMPARE(SysStringLen(nullptr), 0u);
        QCOMPARE(com::fromBstr(nullptr), QString());
        com::Bstr accented(QStringLiteral("caf\u00e9 \U0001F600"));
        QCOMPARE(accented.text(), QStringLiteral("caf\u00e9 \U0001F600"));
    }

    void errnoTravelsInTheResult() {
        for (int err : {ENOENT, EACCES, ENOSPC, EISDIR}) {
            const HRESULT hr = HRESULT_FROM_ERRNO(err);
            QVERIFY(FAILED(hr));
            QCOMPARE(ERRNO_FROM_HRESULT(hr), err);
            QCOMPARE(com::describe(hr), QString::fromLocal8Bit(std::strerror(err)));
        }
        // Zero means no errno in both directions, so results not made from an errno, such as
        // E_FAIL, give 0 too.
        QCOMPARE(HRESULT_FROM_ERRNO(0), S_OK);
        QCOMPARE(ERRNO_FROM_HRESULT(E_FAIL), 0);
        QCOMPARE(ERRNO_FROM_HRESULT(E_INVALIDARG), 0);
        QVERIFY(com::describe(REGDB_E_CLASSNOTREG).contains(QStringLiteral("not registered")));
    }

    void programFolderHoldsThisProgram() {
        QCOMPARE(com::programFolder(), QCoreApplication::applicationDirPath());
    }
};

QTEST_GUILESS_MAIN(ComponentTest)
#include "tst_component.moc"
