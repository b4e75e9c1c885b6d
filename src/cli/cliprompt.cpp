/*
 * Answers the program's prompts from the command line, where no window can open. Each message gets
 * the declining answer of its buttons, and both the message and that answer go to standard error
 * as one line. A password comes from the --password-file line or, when standard input is a
 * terminal, from a hidden typed line. m_told holds every line already printed, so each distinct
 * line is printed only once.
 */
#include "cli/cliprompt.h"

#include "cli/terminal.h"
#include "forms/windows1252.h"

#include <QString>
#include <QStringDecoder>

#include <cstdio>
#include <utility>

#include <unistd.h>

namespace tamcal {

namespace {

struct Answer
{
    MsgAnswer answer;
    const char *button;
};

Answer decliningAnswer(MsgButtons buttons)
{
    // Each button set maps to its most declining choice; the return after the switch covers a
    // value outside the listed ones.
    switch (buttons) {
    case MsgButtons::Ok:
        return {MsgAnswer::Ok, "OK"};
    case MsgButtons::YesNo:
        return {MsgAnswer::No, "No"};
    case MsgButtons::YesNoCancel:
        return {MsgAnswer::Cancel, "Cancel"};
    case MsgButtons::AbortRetryIgnore:
        return {MsgAnswer::Abort, "Abort"};
    }
    return {MsgAnswer::Cancel, "Cancel"};
}

// One line of readable text from a message's Windows-1252 bytes.
std::string oneLine(const std::string &bytes)
{
    // simplified() turns every run of whitespace, line breaks included, into one space, so a
    // message never spans lines.
    return fromWindows1252(bytes).simplified().toStdString();
}

} // namespace

std::string PasswordBytes(const std::string &typed)
{
    QStringDecoder utf8(QStringDecoder::Utf8);
    const QString text = utf8.decode(QByteArrayView(typed.data(), qsizetype(typed.size())));
    // Bytes that decode as UTF-8 are re-encoded to Windows-1252. Bytes that are not valid UTF-8
    // pass through as given.
    return utf8.hasError() ? typed : toWindows1252(text);
}

CommandLinePrompt::CommandLinePrompt(std::optional<std::string> passwordFile)
    : m_passwordFile(std::move(passwordFile))
{
}

MsgAnswer CommandLinePrompt::showMessage(const Message &message)
{
    const Answer answer = decliningAnswer(message.buttons);
    // Messages with Abort, Retry and Ignore buttons are recorded in m_hasFileError.
    if (message.buttons == MsgButtons::AbortRetryIgnore)
        m_hasFileError = true;
    const std::string title = oneLine(message.title);
    const std::string text = oneLine(message.text);
    // A message whose title says it all is told once, not as "title: title".
    tell((text == title ? text : title + ": " + text) + " [answered " + answer.button +
         ", no window opens from the command line]");
    return answer.answer;
}

std::optional<std::string> CommandLinePrompt::askPassword(const std::string &)
{
    // std::exchange returns the earlier flag, so only the first call can supply a password. A
    // later call means the given password was refused, or none was given.
    if (std::exchange(m_isPasswordAsked, true)) {
        if (m_hasPassword)
            tell("the password given does not fit the protected notes; they come out unreadable");
        return std::nullopt;
    }
    std::optional<std::string> password = firstPassword();
    if (!password || password->empty()) {
        tell("no password given (use --password-file FILE); protected notes come out "
             "unreadable");
        return std::nullopt;
    }
    m_hasPassword = true;
    return password;
}

std::optional<std::string> CommandLinePrompt::firstPassword()
{
    // A --password-file line takes precedence. Without one, an input that is not a terminal gives
    // no password instead of reading piped bytes.
    if (m_passwordFile)
        return m_passwordFile;
    if (!::isatty(STDIN_FILENO))
        return std::nullopt;
    const std::optional<std::string> typed = readHiddenLine("Password: ");
    if (!typed)
        return std::nullopt;
    return PasswordBytes(*typed);
}

void CommandLinePrompt::SetProgress(float, float) {}

void CommandLinePrompt::processPendingEvents() {}

void CommandLinePrompt::tell(const std::string &line)
{
    // insert's second member is true only for a line not seen before.
    if (m_told.insert(line).second)
        std::fprintf(stderr, "tamcal: %s\n", line.c_str());
}

} // namespace tamcal
