// The question New, Exit and closing the main window ask when they find unsaved work.
#include "SaveQuestion.h"
#include "ScriptedModalSeam.h"

#include <QTest>

// Runs savequestion::askToSave against a scripted seam instead of a real message box, then checks
// both the answer it returns and the request the seam recorded. Each row of prompt_data gives one
// run of prompt().
class SaveQuestionTest : public QObject {
    Q_OBJECT

private slots:
    void prompt_data();
    void prompt();
};

void SaveQuestionTest::prompt_data() {
    QTest::addColumn<bool>("answered");
    QTest::addColumn<forms::Answer>("answer");
    QTest::addColumn<forms::Answer>("expected");
    QTest::newRow("Yes") << true << forms::Answer::Yes << forms::Answer::Yes;
    QTest::newRow("No") << true << forms::Answer::No << forms::Answer::No;
    QTest::newRow("Cancel") << true << forms::Answer::Cancel << forms::Answer::Cancel;
    // With answered false, prompt() queues nothing, so the OK here is only a filler; the expected
    // Cancel comes from a seam that has no answer to give.
    QTest::newRow("closed or Escape") << false << forms::Answer::OK << forms::Answer::Cancel;
    QTest::newRow("an answer it never offers")
        << true << forms::Answer::OK << forms::Answer::Cancel;
}

void SaveQuestionTest::prompt() {
    QFETCH(bool, answered);
    QFETCH(forms::Answer, answer);
    QFETCH(forms::Answer, expected);
    forms::ScriptedModalSeam seam;
    if (answered)
        seam.queueAnswer(answer);
    QCOMPARE(savequestion::askToSave(nullptr), expected);
    // Must come before front(), which needs a non-empty list; a failed QCOMPARE returns from
    // prompt().
    QCOMPARE(seam.asked().size(), 1);
    const forms::MessageRequest& asked = seam.asked().front().message;
    QCOMPARE(asked.text,
             QString("Your Internet Shortcut haven't been saved. Do you want to save it now ?"));
    QCOMPARE(asked.title, QString("Tarnwick"));
    QCOMPARE(asked.buttons, forms::Buttons::YesNoCancel);
    QCOMPARE(asked.icon, forms::Icon::None);
}

QTEST_MAIN(SaveQuestionTest)
#include "tst_savequestion.moc"
