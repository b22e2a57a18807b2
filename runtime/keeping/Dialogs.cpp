// SPDX-License-Identifier: MIT
#include "runtime/Dialogs.h"

#include "controls/Widgets.h"
#include "events/MessageBoxFit.h"
#include "keeping/DialogAnswers.h"
#include "runtime/Form.h"

#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QMessageBox>
#include <QPrintDialog>
#include <QPrinter>
#include <QRegularExpression>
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

// "SVG drawing (*.svg)" gives "svg": a name typed without a suffix takes the chosen type's
// first, which is the offered name's for the first filter.
QString firstSuffixOf(const QString& filter)
{
    static const QRegularExpression pattern(QStringLiteral("\\*\\.([^ )]+)"));
    return pattern.match(filter).captured(1);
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
        // A name with a suffix keeps its own; Qt adds the default to a name without one.
        const auto takeSuffixOf = [&dialog](const QString& filter) {
            dialog.setDefaultSuffix(firstSuffixOf(filter));
        };
        takeSuffixOf(dialog.selectedNameFilter());
        QObject::connect(&dialog, &QFileDialog::filterSelected, &dialog, takeSuffixOf);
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
