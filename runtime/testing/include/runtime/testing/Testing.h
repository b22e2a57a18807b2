// SPDX-License-Identifier: MIT
#pragma once

// What the tests and the benchmark may reach of the run-time's internals: its state for a
// process that does not go through runtime::start, the widgets behind the controls, the canvas's
// picture, and the points where a test steps into event processing and error handling.

#include "runtime/Dialogs.h"

#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <string>

class QFont;
class QImage;
class QPrinter;
class QRect;
class QSize;
class QWidget;

namespace runtime {
class Control;
class Form;
class PictureBox;
class RuntimeError;
class TextBox;
namespace detail {
class ProcedureScope;
class Session;
} // namespace detail
} // namespace runtime

namespace runtime::testing {

// Before the QApplication: Qt's own event dispatcher, as runtime::start chooses it; the widget
// tests get it from their environment.
void chooseEventDispatcher();

// The run-time's state and its look (style and fonts) as runtime::start sets them up, for the
// lifetime of this object: made after the QApplication and before the first window, and every
// window gone before it. A new one starts from nothing: no hooks, no handler, no nesting seen.
class Session {
public:
    Session();
    ~Session();
    Session(const Session&) = delete;
    Session& operator=(const Session&) = delete;

private:
    std::unique_ptr<detail::Session> m_session;
};

// The widget behind a control, and the window behind a form: what the user clicks and types
// into, and what the screen shows of them.
QWidget* widgetOf(const Control& control);
QWidget* widgetOf(const Form& form);

// The canvas's picture in device pixels, every pixel as drawn so far. Holding a copy while
// drawing goes on makes the next drawing copy the whole image.
const QImage& pictureOf(const PictureBox& canvas);

// Where the picture lies in the canvas's widget, inside its border, in logical pixels.
QRect interiorOf(const PictureBox& canvas);

// The font a field draws its text in: a locked one's own, narrowed where the text is too wide
// for it.
QFont textFontOf(const TextBox& field);

// Runs as an event's procedure does while it lives: drawing reaches the screen once, when the
// outermost one ends.
class ProcedureScope {
public:
    ProcedureScope();
    ~ProcedureScope();
    ProcedureScope(const ProcedureScope&) = delete;
    ProcedureScope& operator=(const ProcedureScope&) = delete;

private:
    std::unique_ptr<detail::ProcedureScope> m_scope;
};

// Called by every DoEvents after the pending events: the place where a user action can arrive
// in the middle of a procedure. An empty function removes it.
void setEventProcessingHook(std::function<void()> hook);

// How long DoEvents may go without a full pass: a millisecond in each new session. The next
// point makes one.
void setLongestSkip(std::chrono::microseconds longest);

// The clock DoEvents reads to decide, in place of the monotonic clock; an empty function puts
// that back. The next point makes a full pass.
void setEventClock(std::function<std::chrono::steady_clock::time_point()> clock);

// How deeply DoEvents calls have nested at most in this session. More than one means that a
// procedure which processes events ran again from within its own event processing.
int deepestEventProcessing();

// Asked before each allocation of a canvas's picture, with its size in device pixels; false makes
// the allocation fail as if memory had run out. An empty function removes it.
void setPictureAllocationHook(std::function<bool(QSize device)> hook);

// Called instead of the message box when an error reaches the event loop without a procedure
// trapping it; the program then ends with a failure status all the same.
void setUntrappedErrorHandler(std::function<void(const RuntimeError&)> handler);

// The standard dialogs answered in the user's place: a dialog with an answer is not shown. The
// save dialog's answer is given the folder it would open in; the print dialog's sets the
// printer up as the user would, and says whether to print. An empty function shows the dialog
// again.
void answerSaveDialogs(
    std::function<std::optional<std::string>(const SaveFileRequest&, const std::string& folder)>
        answer);
void answerMessages(std::function<void(const std::string& text, MessageKind kind)> answer);
void answerPrintDialogs(std::function<bool(QPrinter& printer)> answer);

} // namespace runtime::testing
