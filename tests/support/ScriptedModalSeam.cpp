/*
 * Answers modal questions from a test's script, so that no user is needed. While an object lives
 * it is the installed seam; its destructor puts the previous one back, so nested objects must end
 * in reverse order. Each question is recorded first, then the hook runs, and only then is an
 * answer taken from the queue for its kind, so an answer queued by the hook already counts.
 */
#include "ScriptedModalSeam.h"

#include <utility>

namespace forms {

ScriptedModalSeam::ScriptedModalSeam() : m_previous(setModalSeam(this)) {}

ScriptedModalSeam::~ScriptedModalSeam() {
    setModalSeam(m_previous);
}

void ScriptedModalSeam::queueAnswer(Answer answer) {
    m_replies.append(Reply{answer, {}});
}

void ScriptedModalSeam::queueBackOut(std::function<void()> whileStillAsked) {
    m_replies.append(Reply{std::nullopt, std::move(whileStillAsked)});
}

void ScriptedModalSeam::queueFile(const QString& path, int filterIndex) {
    m_files.append(FileAnswer{path, filterIndex});
}

void ScriptedModalSeam::queueChoice(int index) {
    m_choices.append(index);
}

void ScriptedModalSeam::onNextQuestion(std::function<void()> hook) {
    m_hook = std::move(hook);
}

void ScriptedModalSeam::runHook() {
    // Taken out first: the hook may queue the next one.
    std::function<void()> hook = std::exchange(m_hook, nullptr);
    if (hook)
        hook();
}

Answer ScriptedModalSeam::message(QWidget*, const MessageRequest& request) {
    m_asked.append(Asked{Asked::Message, request, {}, 0, {}});
    // An index, not a reference: the hook or a back-out callback may ask further questions or
    // clear the record, which can move or drop the entry.
    const qsizetype asked = m_asked.size() - 1;
    runHook();
    while (!m_replies.isEmpty()) {
        Reply reply = m_replies.takeFirst();
        if (reply.answer)
            return *reply.answer;
        if (canBackOut(request.buttons))
            return backOutAnswer(request.buttons);
        if (asked < m_asked.size()) // unless a hook has cleared the record
            ++m_asked[asked].ignoredBackOuts;
        if (reply.whileStillAsked)
            reply.whileStillAsked();
    }
    return backOutAnswer(request.buttons);
}

FileAnswer ScriptedModalSeam::file(QWidget*, const FileRequest& request) {
    m_asked.append(Asked{Asked::File, {}, request, 0, {}});
    runHook();
    if (m_files.isEmpty())
        return FileAnswer{QString(), request.filterIndex};
    FileAnswer answer = m_files.takeFirst();
    // With 0 queued and filter 2 asked for, the answer carries 2.
    if (answer.filterIndex == 0)
        answer.filterIndex = request.filterIndex;
    return answer;
}

int ScriptedModalSeam::choice(QWidget*, const ChoiceRequest& request) {
    m_asked.append(Asked{Asked::Choice, {}, {}, 0, request});
    runHook();
    return m_choices.isEmpty() ? -1 : m_choices.takeFirst();
}

} // namespace forms
