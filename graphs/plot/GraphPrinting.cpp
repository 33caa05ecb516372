/*
 * Carries one print command from the dialog to its closing message. RunGraphPrint lets the dialog
 * fill in a QPrinter, has PrintStartProblem check the outcome, and only then calls the paint
 * callback. The same printer object holds the user's choice through all these steps, so the
 * messages read the file path or printer name back from it. An accepted dialog ends in exactly one
 * message, a cancelled one in none.
 */
#include "graphs/plot/GraphPrinting.h"

#include "platform/CBusyWindow.h"
#include "platform/CResources.h"
#include "platform/LocalizedMessageBox.h"

#include <QDir>
#include <QFileInfo>
#include <QPrintDialog>
#include <QPrinter>
#include <QPrinterInfo>

namespace {

constexpr int kPrintSentString = 10229;      // "プリンタにデータを送信しました。"
constexpr int kPdfWrittenString = 21300;     // the PDF file, %1 its path
constexpr int kNoPrinterString = 21301;
constexpr int kFileNotWritableString = 21302;
constexpr int kPrinterRefusedString = 21303;

bool PrintsToFile(const QPrinter& printer)
{
    return printer.outputFormat() == QPrinter::PdfFormat && !printer.outputFileName().isEmpty();
}

// Whether a file can be written there: an existing file that may be
// written, or a new one in a folder that may be written.
bool CanWrite(const QString& path)
{
    const QFileInfo file(path);
    if (file.exists())
        return file.isFile() && file.isWritable();
    // A new file is judged by its parent folder, which must already exist because nothing here
    // creates it.
    const QFileInfo folder(file.absolutePath());
    return folder.isDir() && folder.isWritable();
}

QString FileNotWritable(const QPrinter& printer)
{
    return LoadResString(kFileNotWritableString).arg(QDir::toNativeSeparators(printer.outputFileName()));
}

void ShowPrintError(const QString& reason)
{
    QString text = QString::fromLatin1(kGraphPrintError);
    if (!reason.isEmpty())
        text += QLatin1Char('\n') + reason;
    AppMessageBox(text, MB_ICONERROR);
}

} // namespace

QString PrintStartProblem(const QPrinter& printer)
{
    // The PDF branch returns before the printer checks below: a PDF job needs no installed
    // printer, so an empty printer name must not stop it.
    if (printer.outputFormat() == QPrinter::PdfFormat) {
        if (printer.outputFileName().isEmpty() || !CanWrite(printer.outputFileName()))
            return FileNotWritable(printer);
        return {};
    }
    if (printer.printerName().isEmpty() || !printer.isValid())
        return LoadResString(kNoPrinterString);
    return {};
}

void RunGraphPrint(QWidget* window, const QString& pdfFolder, const std::function<bool(QPrinter&)>& paint)
{
    const CBusyWindow busy(window);
    QPrinter printer(QPrinter::HighResolution);
    printer.setDocName(QString::fromLatin1(kGraphPrintDocument));
    // Without a printer the dialog starts on the PDF file, so that the graph
    // can be printed at all.
    if (QPrinterInfo::availablePrinterNames().isEmpty())
        printer.setOutputFileName(QDir(pdfFolder).filePath(QString::fromLatin1(kGraphPrintDocument) + QStringLiteral(".pdf")));
    QPrintDialog dialog(&printer, window);
    dialog.setOptions(QAbstractPrintDialog::PrintShowPageSize | QAbstractPrintDialog::PrintCollateCopies
                      | QAbstractPrintDialog::PrintToFile);
    if (dialog.exec() != QDialog::Accepted)
        return;
    // Checked only now because the dialog may have switched between file and printer or changed
    // the path set above.
    if (const QString problem = PrintStartProblem(printer); !problem.isEmpty()) {
        ShowPrintError(problem);
        return;
    }
    if (!paint(printer)) {
        // A failed paint is explained by its target: the file path for a PDF, the printer name
        // otherwise.
        ShowPrintError(PrintsToFile(printer) ? FileNotWritable(printer)
                                             : LoadResString(kPrinterRefusedString).arg(printer.printerName()));
        return;
    }
    if (PrintsToFile(printer))
        LocalizedMessageBox(MB_ICONINFORMATION,
                            LoadResString(kPdfWrittenString).arg(QDir::toNativeSeparators(printer.outputFileName())));
    else
        LocalizedMessageBoxId(MB_ICONINFORMATION, kPrintSentString);
}
