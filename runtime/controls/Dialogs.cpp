// SPDX-License-Identifier: MIT
#include "runtime/Dialogs.h"

#include "private/DialogAnswers.h"
#include "private/Widgets.h"
#include "runtime/Form.h"

#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QLabel>
#include <QMessageBox>
#include <QPrintDialog>
#include <QPrinter>
#include <QRegularExpression>
#include <QScreen>
#include <QStandardPaths>
#include <QTimer>

#include <algorithm>

namespace runtime {

namespace {

// Where the next save dialog opens: where the user last saved, at first their pictures.
QString& saveFolder()
{
    static QString folder = [] {
        const QString pictures = QStandardPaths::writableLocation(QStandardPaths::PicturesLocation);
        return QFileInfo(pictures).isDir() ? pictures : QDir::homePath();
    }();
    return folder;
}

QString qt(const std::string& text)
{
    return QString::fromStdString(text);
}

// The text with every run without a space (a file's long name, say) wider than `width` at
// `metrics` cut to that width, its middle left out.
QString withRunsWithin(const QString& text, const QFontMetrics& metrics, int width)
{
    static const QRegularExpression run(QStringLiteral("\\S+"));
    QString fitted;
    qsizetype from = 0;
    for (auto found = run.globalMatch(text); found.hasNext();) {
        const QRegularExpressionMatch match = found.next();
        fitted += QStringView(text).mid(from, match.capturedStart() - from);
        fitted += metrics.horizontalAdvance(match.captured()) > width
                      ? metrics.elidedText(match.captured(), Qt::ElideMiddle, width)
                      : match.captured();
        from = match.capturedEnd();
    }
    return fitted + QStringView(text).mid(from);
}

// A message box always fits on its screen, text, buttons and all. Qt keeps it within the
// screen's width and wraps its text at spaces, but a run without one would be cut off at the
// box's edge: once the box is shown and Qt has given its text a width, such a run loses its
// middle, and the whole text stays in the box's details. Then the box, placed over its window
// (which may reach beyond the screen), is moved onto the screen.
void fitOnScreen(QMessageBox& box, const QString& text, int tries = 3)
{
    QTimer::singleShot(0, &box, [&box, text, tries] {
        const auto* label = box.findChild<QLabel*>(QStringLiteral("qt_msgbox_label"));
        if (label != nullptr && tries > 0) {
            const QString shown = box.text();
            const QString fitted =
                withRunsWithin(shown, label->fontMetrics(), label->contentsRect().width());
            if (fitted != shown) {
                box.setText(fitted);
                box.setDetailedText(text);
                // Laid out anew for the new text, which may narrow it again.
                fitOnScreen(box, text, tries - 1);
                return;
            }
        }
        const QRect room = box.screen()->availableGeometry();
        const QRect frame = box.frameGeometry();
        const QPoint inside(std::clamp(frame.left(), room.left(),
                                       std::max(room.left(), room.right() + 1 - frame.width())),
                            std::clamp(frame.top(), room.top(),
                                       std::max(room.top(), room.bottom() + 1 - frame.height())));
        if (inside != frame.topLeft()) {
            box.move(box.pos() + inside - frame.topLeft());
        }
    });
}

} // namespace

namespace detail {

DialogAnswers& dialogAnswers()
{
    static DialogAnswers answers;
    return answers;
}

} // namespace detail

std::optional<std::string> GetSaveFileName(const Form& owner, const SaveFileRequest& request)
{
    std::optional<std::string> chosen;
    if (detail::dialogAnswers().saveFile) {
        chosen = detail::dialogAnswers().saveFile(request,
                                                  QFile::encodeName(saveFolder()).toStdString());
    } else {
        QStringList filters;
        for (const std::string& filter : request.filters) {
            filters << qt(filter);
        }
        QFileDialog dialog(detail::widgetOf(owner), qt(request.title), saveFolder(),
                           filters.join(QStringLiteral(";;")));
        dialog.setAcceptMode(QFileDialog::AcceptSave);
        dialog.setFileMode(QFileDialog::AnyFile);
        dialog.selectFile(qt(request.name));
        const QString suffix = QFileInfo(qt(request.name)).suffix();
        if (!suffix.isEmpty()) {
            dialog.setDefaultSuffix(suffix);
        }
        if (dialog.exec() == QDialog::Accepted && !dialog.selectedFiles().isEmpty()) {
            // The system's name for the file, in the locale's encoding, as Qt names files.
            chosen = QFile::encodeName(dialog.selectedFiles().constFirst()).toStdString();
        }
    }
    if (chosen) {
        saveFolder() =
            QFileInfo(QFile::decodeName(QByteArray::fromStdString(*chosen))).absolutePath();
    }
    return chosen;
}

void MsgBox(const Form& owner, const std::string& title, const std::string& text, MessageKind kind)
{
    if (detail::dialogAnswers().message) {
        detail::dialogAnswers().message(text, kind);
        return;
    }
    const QMessageBox::Icon icon = kind == MessageKind::Critical  ? QMessageBox::Critical
                                   : kind == MessageKind::Warning ? QMessageBox::Warning
                                                                  : QMessageBox::Information;
    QMessageBox box(icon, qt(title), qt(text), QMessageBox::Ok, detail::widgetOf(owner));
    box.setTextFormat(Qt::PlainText);
    fitOnScreen(box, qt(text));
    box.exec();
}

bool ShowPrintDialog(const Form& owner, QPrinter& printer)
{
    if (detail::dialogAnswers().print) {
        return detail::dialogAnswers().print(printer);
    }
    QPrintDialog dialog(&printer, detail::widgetOf(owner));
    return dialog.exec() == QDialog::Accepted;
}

} // namespace runtime
