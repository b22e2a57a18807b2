// SPDX-License-Identifier: MIT
#include "runtime/testing/Testing.h"

#include "private/Accessibility.h"
#include "private/CanvasImage.h"
#include "private/CanvasWidget.h"
#include "private/DialogAnswers.h"
#include "private/FieldWidget.h"
#include "private/PendingEvents.h"
#include "private/ProcedureScope.h"
#include "private/Session.h"
#include "private/StoredLook.h"
#include "runtime/PictureBox.h"
#include "runtime/TextBox.h"

#include <QFont>
#include <QWidget>

namespace runtime::testing {

namespace {

CanvasWidget& canvasOf(const PictureBox& canvas)
{
    return *static_cast<CanvasWidget*>(canvas.widget());
}

} // namespace

void chooseEventDispatcher()
{
    detail::chooseEventDispatcher();
}

bool canTellWhetherEventsArePending()
{
    return detail::canTellWhetherEventsArePending();
}

bool eventsMayBePending()
{
    return detail::eventsMayBePending();
}

Session::Session()
    : m_session(std::make_unique<detail::Session>())
{
    runtime::setPictureAllocationHook({});
    detail::dialogAnswers() = {};
    detail::useStoredLook();
    detail::installAccessibility();
}

Session::~Session()
{
    detail::dialogAnswers() = {};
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
    const auto* locked = dynamic_cast<const FieldWidget*>(field.widget());
    return locked != nullptr ? locked->textFont() : field.widget()->font();
}

ProcedureScope::ProcedureScope()
    : m_scope(std::make_unique<detail::ProcedureScope>())
{
}

ProcedureScope::~ProcedureScope() = default;

void setEventProcessingHook(std::function<void()> hook)
{
    detail::setEventProcessingHook(std::move(hook));
}

void setLongestSkip(std::chrono::microseconds longest)
{
    detail::setLongestSkip(longest);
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
