// SPDX-License-Identifier: MIT
#include "runtime/Dialogs.h"

#include "controls/Widgets.h"
#include "events/FittedMessageBox.h"
#include "keeping/DialogAnswers.h"
#include "runtime/Form.h"

#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QMessageBox>
#include <QPrintDialog>
#include <QPrinter>
#include <QStandardPaths>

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
    detail::FittedMessageBox box(icon, qt(title), qt(text), detail::widgetOf(owner));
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
