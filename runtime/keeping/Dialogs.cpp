// SPDX-License-Identifier: MIT
#include "runtime/Dialogs.h"

#include "controls/Widgets.h"
#include "events/MessageBoxFit.h"
#include "keeping/DialogAnswers.h"
#include "runtime/Form.h"

#include <QDir>
#include <QEventLoop>
#include <QFileDialog>
#include <QFileInfo>
#include <QMessageBox>
#include <QPrintDialog>
#include <QPrinter>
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

// Orca 48 handles the key that answered the dialog some 20 ms after it: a question opened at
// once is cut off by it. The question waits this long.
constexpr int QuestionPauseMilliseconds = 300;

// Whether the user replaces a file that exists. Qt's own question, opened by the dialog's own
// Return, is read as "alert Save Image. No push button", its text never.
bool replaces(QWidget* owner, const QString& title, const QString& path)
{
    QEventLoop pause;
    QTimer::singleShot(QuestionPauseMilliseconds, &pause, &QEventLoop::quit);
    pause.exec();
    const QFileInfo file(path);
    const QString text = QStringLiteral("%1 already exists in %2. Do you want to replace it?")
                             .arg(file.fileName(), QDir::toNativeSeparators(file.absolutePath()));
    QMessageBox box(QMessageBox::Warning, title, text, QMessageBox::Yes | QMessageBox::No, owner);
    box.setDefaultButton(QMessageBox::No);
    box.setTextFormat(Qt::PlainText);
    detail::fitOnScreen(box, text);
    return box.exec() == QMessageBox::Yes;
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
        // The folder is told as the dialog opens, which its title does not say.
        dialog.setAccessibleName(qt(request.title) + QStringLiteral(", in ") +
                                 QDir::toNativeSeparators(saveFolder()));
        dialog.setOption(QFileDialog::DontConfirmOverwrite);
        dialog.selectFile(qt(request.name));
        const QString suffix = QFileInfo(qt(request.name)).suffix();
        if (!suffix.isEmpty()) {
            dialog.setDefaultSuffix(suffix);
        }
        // Asked anew, as Qt's own dialog does, until a name is taken or the dialog cancelled.
        while (dialog.exec() == QDialog::Accepted && !dialog.selectedFiles().isEmpty()) {
            const QString path = dialog.selectedFiles().constFirst();
            if (!QFileInfo::exists(path) ||
                replaces(detail::widgetOf(owner), qt(request.title), path)) {
                // The system's name for the file, in the locale's encoding, as Qt names files.
                chosen = QFile::encodeName(path).toStdString();
                break;
            }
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
    detail::fitOnScreen(box, qt(text));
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
