// SPDX-License-Identifier: MIT
#include "runtime/Dialogs.h"

#include "controls/Widgets.h"
#include "events/FittedMessageBox.h"
#include "keeping/DialogAnswers.h"
#include "runtime/Form.h"

#include <QApplication>
#include <QDir>
#include <QEventLoop>
#include <QFileDialog>
#include <QFileInfo>
#include <QMessageBox>
#include <QPrintDialog>
#include <QPrinter>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTimer>

#include <algorithm>

namespace runtime {

namespace {

// The About box's picture of the program, in logical pixels.
constexpr int IconSide = 64;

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

// "SVG drawing (*.svg)" gives "svg": a name typed without a suffix takes the chosen type's
// first, which is the offered name's for the first filter.
QString firstSuffixOf(const QString& filter)
{
    static const QRegularExpression pattern(QStringLiteral("\\*\\.([^ )]+)"));
    return pattern.match(filter).captured(1);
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
    detail::FittedMessageBox box(QMessageBox::Warning, title, text, owner);
    box.setStandardButtons(QMessageBox::Yes | QMessageBox::No);
    box.setDefaultButton(QMessageBox::No);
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
        // A name with a suffix keeps its own; Qt adds the default to a name without one.
        const auto takeSuffixOf = [&dialog](const QString& filter) {
            dialog.setDefaultSuffix(firstSuffixOf(filter));
        };
        takeSuffixOf(dialog.selectedNameFilter());
        QObject::connect(&dialog, &QFileDialog::filterSelected, &dialog, takeSuffixOf);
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
    detail::FittedMessageBox box(icon, qt(title), qt(text), detail::widgetOf(owner));
    box.exec();
}

void AboutBox(const Form& owner, const AboutRequest& request)
{
    const auto html = [](const std::string& text) { return qt(text).toHtmlEscaped(); };
    QString keys;
    for (const auto& [key, what] : request.keys) {
        keys += QStringLiteral("<tr><td><b>%1</b></td><td>%2</td></tr>").arg(html(key), html(what));
    }
    const QString version = QCoreApplication::applicationVersion();
    const QString text =
        QStringLiteral("<h3>%1 %2</h3><p>%3</p><table cellspacing=\"2\" cellpadding=\"2\">%4"
                       "</table><p>%5</p><p>The manual: <code>%6</code></p>")
            .arg(html(request.name), version.toHtmlEscaped(), html(request.summary), keys,
                 html(request.licence), html(request.manual));
    QMessageBox box(QMessageBox::NoIcon, qt("About " + request.name), text, QMessageBox::Close,
                    detail::widgetOf(owner));
    box.setTextFormat(Qt::RichText);
    box.setIconPixmap(QApplication::windowIcon().pixmap(QSize(IconSide, IconSide)));
    box.setObjectName(QStringLiteral("about"));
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
