// The modal seam a test installs: it installs itself for its lifetime, records every question and
// answers from queues. A question with no queued answer is answered as a cancel (Cancel, or OK for
// a lone OK; an empty path for a file dialog, -1 for a choice); a Yes/No question, which has no
// cancel, as No.
#pragma once

#include "forms/Modal.h"

#include <QList>
#include <functional>
#include <optional>

namespace forms {

class ScriptedModalSeam : public ModalSeam {
public:
    struct Asked {
        enum Kind { Message, File, Choice } kind;
        MessageRequest message;
        FileRequest file;
        int ignoredBackOuts = 0; // Escapes and close boxes the question did not take
        ChoiceRequest choice;
    };

    ScriptedModalSeam();
    ~ScriptedModalSeam() override;
    ScriptedModalSeam(const ScriptedModalSeam&) = delete;
    ScriptedModalSeam& operator=(const ScriptedModalSeam&) = delete;

    void queueAnswer(Answer answer);
    // The user presses Escape or the close box, queued among the answers. A question that can be
    // backed out of takes it as its back-out answer; a Yes/No question ignores it and goes on to
    // the next queued answer, after running `whileStillAsked` (to look at the windows while the
    // question still stands).
    void queueBackOut(std::function<void()> whileStillAsked = {});
    void queueFile(const QString& path, int filterIndex = 0); // 0: keep the asked index
    void queueChoice(int index);                              // 0-based; -1 cancels
    // Runs when the next question is asked, before it is answered (to look at the windows).
    void onNextQuestion(std::function<void()> hook);

    const QList<Asked>& asked() const { return m_asked; }
    void clearAsked() { m_asked.clear(); }

    Answer message(QWidget* parent, const MessageRequest& request) override;
    FileAnswer file(QWidget* parent, const FileRequest& request) override;
    int choice(QWidget* parent, const ChoiceRequest& request) override;

private:
    void runHook();

    // A queued answer, or a back-out when `answer` is empty.
    struct Reply {
        std::optional<Answer> answer;
        std::function<void()> whileStillAsked;
    };

    ModalSeam* m_previous = nullptr;
    QList<Reply> m_replies;
    QList<FileAnswer> m_files;
    QList<int> m_choices;
    QList<Asked> m_asked;
    std::function<void()> m_hook;
};

} // namespace forms
