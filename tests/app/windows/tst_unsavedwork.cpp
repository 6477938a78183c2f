// The unsaved-work test that New, Exit and closing the main window make, and the question they
// ask when it finds some.
#include "SaveQuestion.h"
#include "ScriptedModalSeam.h"
#include "UnsavedWork.h"

#include <QTest>

using linkdoc::RealAudioExemption;

// Checks hasUnsavedWork with a table of current and saved texts, and askToSave through a scripted
// seam. Each rules() row is evaluated twice, without and with the RealAudio exemption, so one row
// fixes the result for New and for leaving on the same pair of texts. The prompt() rows are
// separate: they fix the answer returned and the request that was shown.
class UnsavedWorkTest : public QObject {
    Q_OBJECT

private slots:
    void rules_data();
    void rules();
    void prompt_data();
    void prompt();
};

void UnsavedWorkTest::rules_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("saved");
    QTest::addColumn<bool>("unsavedForNew");   // rules 1 and 2
    QTest::addColumn<bool>("unsavedForLeave"); // Exit and closing: rules 1 to 3

    // The marker is 14 characters long, its last blank included; the rows below depend on that
    // blank.
    const QString ra = QStringLiteral("( RealAudio ) ");
    QTest::newRow("fresh document") << "http://"
                                    << "" << false << false;
    QTest::newRow("both empty") << ""
                                << "" << false << false;
    QTest::newRow("equal to the saved text") << "ftp://x/"
                                             << "ftp://x/" << false << false;
    QTest::newRow("FTP kind on a fresh document") << "ftp://"
                                                  << "" << true << true;
    QTest::newRow("http:// typed back over a saved text") << "http://"
                                                          << "ftp://x/" << false << false;
    QTest::newRow("HTTP:// is not http://") << "HTTP://"
                                            << "" << true << true;
    QTest::newRow("case differs from the saved text") << "http://A/"
                                                      << "http://a/" << true << true;
    QTest::newRow("trailing blank differs") << "http://a/ "
                                            << "http://a/" << true << true;
    QTest::newRow("emptied text") << ""
                                  << "http://a/" << true << true;
    QTest::newRow("one letter") << "x"
                                << "" << true << true;
    QTest::newRow("an opening parenthesis") << "("
                                            << "" << true << true;
    QTest::newRow("marker before the saved text") << ra + "http://s/"
                                                  << "http://s/" << true << false;
    // Nothing is left behind the marker, which equals the empty saved text, so only New sees
    // unsaved work.
    QTest::newRow("the marker alone, saved text empty") << ra << "" << true << false;
    QTest::newRow("marker alone, saved text differs") << ra << "x" << true << true;
    QTest::newRow("marker before another text") << ra + "http://t/"
                                                << "http://s/" << true << true;
    QTest::newRow("marker without its last blank") << "( RealAudio )http://s/"
                                                   << "http://s/" << true << true;
    QTest::newRow("marker in other case") << "( realaudio ) http://s/"
                                          << "http://s/" << true << true;
    // At 13 characters this is one short of the marker, so the exemption does not apply and the
    // text counts as unsaved both ways.
    QTest::newRow("text shorter than the marker") << "( RealAudio )"
                                                  << "" << true << true;
    QTest::newRow("marker read back and saved")
        << ra + "http://s/" << ra + "http://s/" << false << false;
    // Only one marker is dropped: what remains is the marker and x, equal to the saved text.
    // Dropping both would leave x and turn the last column true.
    QTest::newRow("marker twice") << ra + ra + "x" << ra + "x" << true << false;
}

void UnsavedWorkTest::rules() {
    QFETCH(QString, text);
    QFETCH(QString, saved);
    QFETCH(bool, unsavedForNew);
    QFETCH(bool, unsavedForLeave);
    QCOMPARE(linkdoc::hasUnsavedWork(text, saved, RealAudioExemption::No), unsavedForNew);
    QCOMPARE(linkdoc::hasUnsavedWork(text, saved, RealAudioExemption::Yes), unsavedForLeave);
}

void UnsavedWorkTest::prompt_data() {
    QTest::addColumn<bool>("answered");
    QTest::addColumn<forms::Answer>("answer");
    QTest::addColumn<forms::Answer>("expected");
    QTest::newRow("Yes") << true << forms::Answer::Yes << forms::Answer::Yes;
    QTest::newRow("No") << true << forms::Answer::No << forms::Answer::No;
    QTest::newRow("Cancel") << true << forms::Answer::Cancel << forms::Answer::Cancel;
    // No answer is queued for this row, so its OK is never used.
    QTest::newRow("closed or Escape") << false << forms::Answer::OK << forms::Answer::Cancel;
    QTest::newRow("an answer it never offers")
        << true << forms::Answer::OK << forms::Answer::Cancel;
}

void UnsavedWorkTest::prompt() {
    QFETCH(bool, answered);
    QFETCH(forms::Answer, answer);
    QFETCH(forms::Answer, expected);
    forms::ScriptedModalSeam seam;
    if (answered)
        seam.queueAnswer(answer);
    QCOMPARE(linkdoc::askToSave(nullptr), expected);
    // Exactly one question per call; this also guards the front() below against an empty list.
    QCOMPARE(seam.asked().size(), 1);
    const forms::MessageRequest& asked = seam.asked().front().message;
    QCOMPARE(asked.text,
             QString("Your Internet Shortcut haven't been saved. Do you want to save it now ?"));
    QCOMPARE(asked.title, QString("Tarnwick"));
    QCOMPARE(asked.buttons, forms::Buttons::YesNoCancel);
    QCOMPARE(asked.icon, forms::Icon::None);
}

QTEST_MAIN(UnsavedWorkTest)
#include "tst_unsavedwork.moc"
