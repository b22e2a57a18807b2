// SPDX-License-Identifier: MIT
#include "runtime/testing/Testing.h"

#include "accessibility/Accessibility.h"
#include "canvas/CanvasImage.h"
#include "canvas/CanvasWidget.h"
#include "controls/Widgets.h"
#include "events/ProcedureScope.h"
#include "events/Session.h"
#include "keeping/DialogAnswers.h"
#include "runtime/PictureBox.h"
#include "runtime/TextBox.h"
#include "start/QtTranslations.h"
#include "start/StoredLook.h"

#include <QFont>
#include <QWidget>

namespace runtime::testing {

namespace {

// Passes calls from tests on to the run-time's own code, adding little beyond casts, moves and the
// set-up in Session. A Session comes first: its constructor clears the picture hook and the dialog
// answers, so those installed before it are lost. The three answer functions each fill one field
// of the object that detail::dialogAnswers() returns, so setting one leaves the other two as they
// were.
CanvasWidget& canvasOf(const PictureBox& canvas)
{
    // The cast is unchecked: it holds only while the widget behind a PictureBox is a CanvasWidget.
    return *static_cast<CanvasWidget*>(detail::widgetOf(canvas));
}

} // namespace

void chooseEventDispatcher()
{
    detail::chooseEventDispatcher();
}

Session::Session()
    : m_session(std::make_unique<detail::Session>())
{
    runtime::setPictureAllocationHook({});
    detail::dialogAnswers() = {};
    detail::useStoredLook();
    detail::installAccessibility();
    detail::useQtTranslations();
}

Session::~Session()
{
    // Runs before m_session is destroyed, so the answers, and whatever their functions captured
    // from a test, are let go while the run-time's session still exists.
    detail::dialogAnswers() = {};
}

QWidget* widgetOf(const Control& control)
{
    return detail::widgetOf(control);
}

QWidget* widgetOf(const Form& form)
{
    return detail::widgetOf(form);
}

const QImage& pictureOf(const PictureBox& canvas)
{
    return canvasOf(canvas).image();
}

QRect interiorOf(const PictureBox& canvas)
{
    return canvasOf(canvas).interiorRect();
}

QFont textFontOf(const TextBox& field)
{
    return detail::widgetOf(field)->font();
}

ProcedureScope::ProcedureScope()
    : m_scope(std::make_unique<detail::ProcedureScope>())
{
}

// Defined here, where detail::ProcedureScope is a complete type, as unique_ptr needs to delete it;
// the header only declares it forward.
ProcedureScope::~ProcedureScope() = default;

void setEventProcessingHook(std::function<void()> hook)
{
    detail::setEventProcessingHook(std::move(hook));
}

void setLongestSkip(std::chrono::microseconds longest)
{
    detail::setLongestSkip(longest);
}

void setEventClock(std::function<std::chrono::steady_clock::time_point()> clock)
{
    detail::setEventClock(std::move(clock));
}

int deepestEventProcessing()
{
    return detail::deepestEventProcessing();
}

void setPictureAllocationHook(std::function<bool(QSize device)> hook)
{
    runtime::setPictureAllocationHook(std::move(hook));
}

void setUntrappedErrorHandler(std::function<void(const RuntimeError&)> handler)
{
    detail::setUntrappedErrorHandler(std::move(handler));
}

void answerSaveDialogs(
    std::function<std::optional<std::string>(const SaveFileRequest&, const std::string& folder)>
        answer)
{
    detail::dialogAnswers().saveFile = std::move(answer);
}

void answerMessages(std::function<void(const std::string& text, MessageKind kind)> answer)
{
    detail::dialogAnswers().message = std::move(answer);
}

void answerPrintDialogs(std::function<bool(QPrinter& printer)> answer)
{
    detail::dialogAnswers().print = std::move(answer);
}

} // namespace runtime::testing
