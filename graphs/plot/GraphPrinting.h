#pragma once

#include <QString>
#include <functional>

class QPrinter;
class QWidget;

// Printing of the graph windows. The print dialog offers the installed
// printers and, beside them, a PDF file through Qt's own PDF output; with
// no printer installed the PDF file is the choice it starts with, in the
// folder given. A job that cannot start says why.

// The name of the print jobs, and of the PDF file that the dialog proposes.
inline constexpr const char* kGraphPrintDocument = "Ordova Graph print";
// The message of a job that did not start, the same in every language.
inline constexpr const char* kGraphPrintError = "PRINT ERROR!";

// Why a job cannot start on printer as the dialog left it; empty when it
// can. Checked before painting, so that a painter is never begun on a
// device that cannot take it.
QString PrintStartProblem(const QPrinter& printer);

// The whole print command of a graph window: the dialog owned by window,
// then paint on the chosen printer (false when the job could not be
// started or finished), then the message of how it went.
void RunGraphPrint(QWidget* window, const QString& pdfFolder, const std::function<bool(QPrinter&)>& paint);
