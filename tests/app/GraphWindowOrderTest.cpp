#include "DemoProgram.h"
#include "config/DialogDriver.h"

#include "app/CChildFrmDlg.h"
#include "app/CMainFrame.h"
#include "graphs/csvwindow/CGraphCsvDlg.h"
#include "graphs/csvwindow/CGraphCsvSetupDlg.h"
#include "graphs/dbwindow/CGraphDispDlg.h"
#include "graphs/menu/CGraphMenuDlg.h"
#include "graphs/plot/CPlotrix.h"
#include "model/COrdovaApp.h"
#include "model/ViewKinds.h"
#include "platform/CResources.h"
#include "platform/DialogResources.h"
#include "platform/LocalizedMessageBox.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QColorDialog>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPrintDialog>
#include <QPrinter>
#include <QPrinterInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTest>

#include <functional>
#include <memory>

// The graph windows live among the views of the main frame. Each of their
// dialogs (questions, file dialogs, the print dialog, the messages after a
// save or a print) hands the front back to the window that opened it, and
// brings no other view forward, with the logging view open beside them.

namespace {

constexpr int kUpdateGraphButton = 2126;
constexpr int kUpdateAllButton = 2134;
constexpr int kFirstPenButton = 2570;
constexpr int kDbSaveButton = 1904;
constexpr int kDbPrintButton = 2556;

QString PdfText(const QString& path)
{
    QProcess process;
    process.start(QStringLiteral("pdftotext"), {path, QStringLiteral("-")});
    if (!process.waitForFinished(30000))
        return {};
    // The text as read, with the radicals that the font maps some ideographs
    // to made plain again.
    return QString::fromUtf8(process.readAllStandardOutput()).normalized(QString::NormalizationForm_KC).simplified();
}

// The words of a PDF with their boxes, in points from the page's top left.
struct PdfWord {
    QString text;
    QRectF box;
};

QList<PdfWord> PdfWords(const QString& path)
{
    QProcess process;
    process.start(QStringLiteral("pdftotext"), {QStringLiteral("-bbox"), path, QStringLiteral("-")});
    if (!process.waitForFinished(30000))
        return {};
    static const QRegularExpression word(QStringLiteral(
        R"re(<word xMin="([\d.]+)" yMin="([\d.]+)" xMax="([\d.]+)" yMax="([\d.]+)">([^<]*)</word>)re"));
    QList<PdfWord> words;
    const QString html = QString::fromUtf8(process.readAllStandardOutput());
    for (auto it = word.globalMatch(html); it.hasNext();) {
        const QRegularExpressionMatch m = it.next();
        words.append({m.captured(5), QRectF(QPointF(m.captured(1).toDouble(), m.captured(2).toDouble()),
                                            QPointF(m.captured(3).toDouble(), m.captured(4).toDouble()))});
    }
    return words;
}

// Answers the print dialog with a PDF file at path: the dialog's entry for a
// file, whatever printers the machine has.
void PrintToPdf(QPrintDialog* dialog, const QString& path)
{
    if (auto* printers = dialog->findChild<QComboBox*>(QStringLiteral("printers")))
        printers->setCurrentIndex(printers->count() - 1);
    if (auto* file = dialog->findChild<QLineEdit*>(QStringLiteral("filename")))
        file->setText(path);
    dialog->accept();
}

class GraphWindowOrder : public ::testing::Test, public DemoProgram
{
protected:
    void SetUp() override
    {
        CResources::UseBuiltIn();
        SetMessageBoxOwner(nullptr);
        ASSERT_NO_FATAL_FAILURE(StartDemoProgram());
        m_frame->show();
        m_frame->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(m_frame.get()));
        // The logging view is open: it is the one that used to come forward.
        m_frame->OpenView(ViewKind::Log);
        ASSERT_TRUE(m_frame->m_pLogView);
        m_frame->ShowGraphMenu();
        ASSERT_TRUE(m_frame->m_pGraphMenuDlg);
        m_frame->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(m_frame.get()));
    }
    void TearDown() override { EndDemoProgram(); }

    CGraphMenuDlg& Menu() { return *m_frame->m_pGraphMenuDlg; }

    // A daily graph of station 01 for yesterday, so that "グラフ更新" asks
    // whether to move to today.
    CGraphDispDlg* OpenDatabaseGraph()
    {
        auto* window = dynamic_cast<CGraphDispDlg*>(m_frame->ShowGraphWindow());
        if (!window)
            return nullptr;
        GraphRequest request;
        request.terminals = {1};
        request.firstDate = QDate::currentDate().addDays(-1);
        request.secondDate = request.firstDate;
        window->InitGraphs(Menu().m_pConfig.get(), Menu().m_pExcel.get(), request);
        return window;
    }

    CGraphCsvDlg* OpenCsvGraph()
    {
        Menu().OnCsvGraphButton();
        auto* window = dynamic_cast<CGraphCsvDlg*>(m_frame->CsvGraphWindow());
        if (!window || !window->ReadCsvFile(QStringLiteral(ORDOVA_CSV_TEST_DATA "/No05_20240301003000.csv")))
            return nullptr;
        window->ItemList()->setCurrentRow(0);
        window->OnShowGraph();
        return window;
    }

    // Clicks a button of the window as a person does, while answer deals
    // with what the click opens; the window is then still the one in front.
    void ClickAndExpectInFront(QWidget* window, QMdiSubWindow* frame, int buttonId, const QString& what,
                               const std::function<void()>& answer)
    {
        answer();
        auto* button = GetDlgItemAs<QAbstractButton>(window, buttonId);
        ASSERT_NE(button, nullptr) << buttonId;
        QTest::mouseClick(button, Qt::LeftButton);
        QTest::qWait(0);
        EXPECT_EQ(m_frame->MdiArea()->activeSubWindow(), frame) << what.toStdString();
        EXPECT_TRUE(window->isEnabled()) << what.toStdString();
        const QWidget* focus = QApplication::focusWidget();
        EXPECT_TRUE(focus && (focus == frame || frame->isAncestorOf(focus))) << what.toStdString();
    }

};

// Answers the next message box with its button buttonId, keeping its text.
std::function<void()> Answer(int buttonId, QString* text = nullptr)
{
    return [buttonId, text] {
        DialogDriver::WhenShown<QMessageBox>([buttonId, text](QMessageBox* box) {
            if (text)
                *text = box->text();
            for (QAbstractButton* button : box->buttons())
                if (button->property("msgBoxId").toInt() == buttonId)
                    button->click();
        });
    };
}

template <class Dialog>
std::function<void()> When(std::function<void(Dialog*)> act)
{
    return [act] { DialogDriver::WhenShown<Dialog>(act); };
}

std::function<void()> CancelColour()
{
    return When<QColorDialog>([](QColorDialog* dialog) { dialog->reject(); });
}

std::function<void()> ChooseColour(const QColor& colour)
{
    return When<QColorDialog>([colour](QColorDialog* dialog) {
        dialog->setCurrentColor(colour);
        dialog->accept();
    });
}

std::function<void()> CancelFileDialog()
{
    return When<QFileDialog>([](QFileDialog* dialog) { dialog->reject(); });
}

std::function<void()> ChooseFile(const QString& path)
{
    return When<QFileDialog>([path](QFileDialog* dialog) {
        dialog->selectFile(path);
        static_cast<QDialog*>(dialog)->accept();
    });
}

// Prints to a PDF file at path, then answers the message that follows.
std::function<void()> PrintTo(const QString& path, QString* message)
{
    return [path, message] {
        DialogDriver::WhenShown<QPrintDialog>([path, message](QPrintDialog* dialog) {
            Answer(IDOK, message)();
            PrintToPdf(dialog, path);
        });
    };
}

} // namespace

TEST_F(GraphWindowOrder, TheDatabaseGraphWindowStaysInFrontAfterEachOfItsDialogs)
{
    CGraphDispDlg* window = OpenDatabaseGraph();
    ASSERT_NE(window, nullptr);
    QMdiSubWindow* frame = m_frame->m_pGraphFrame;
    const QString workbook = QDir(m_app.m_workFolder).filePath(QStringLiteral("graph.xlsx"));
    const QString pdf = QDir(m_app.m_workFolder).filePath(QStringLiteral("graph.pdf"));
    QString question;
    QString message;

    ClickAndExpectInFront(window, frame, kUpdateGraphButton, QStringLiteral("update, answered No"),
                          Answer(IDNO, &question));
    EXPECT_FALSE(question.isEmpty());
    question.clear();
    ClickAndExpectInFront(window, frame, kUpdateGraphButton, QStringLiteral("update, answered Yes"),
                          Answer(IDYES, &question));
    EXPECT_FALSE(question.isEmpty());
    question.clear();
    ClickAndExpectInFront(window, frame, kUpdateAllButton, QStringLiteral("update all, answered No"),
                          Answer(IDNO, &question));
    EXPECT_FALSE(question.isEmpty());
    ClickAndExpectInFront(window, frame, kUpdateAllButton, QStringLiteral("update all, answered Yes"),
                          Answer(IDYES));
    ClickAndExpectInFront(window, frame, kFirstPenButton, QStringLiteral("pen colour, cancelled"), CancelColour());
    ClickAndExpectInFront(window, frame, kFirstPenButton + 1, QStringLiteral("pen colour"),
                          ChooseColour(QColor(10, 20, 30)));
    EXPECT_TRUE(GetDlgItem(window, kFirstPenButton + 1)->styleSheet().contains(QStringLiteral("#0a141e")));
    ClickAndExpectInFront(window, frame, kDbSaveButton, QStringLiteral("save, cancelled"),
                          CancelFileDialog());
    ClickAndExpectInFront(window, frame, kDbSaveButton, QStringLiteral("save"),
                          ChooseFile(workbook));
    EXPECT_TRUE(QFile::exists(workbook));
    ClickAndExpectInFront(window, frame, kDbPrintButton, QStringLiteral("print, cancelled"),
                          When<QPrintDialog>([](QPrintDialog* dialog) { dialog->reject(); }));
    ClickAndExpectInFront(window, frame, kDbPrintButton, QStringLiteral("print to a PDF file"), PrintTo(pdf, &message));
    EXPECT_TRUE(message.contains(QDir::toNativeSeparators(pdf))) << message.toStdString();
}

TEST_F(GraphWindowOrder, TheCsvGraphWindowStaysInFrontAfterEachOfItsDialogs)
{
    CGraphCsvDlg* window = OpenCsvGraph();
    ASSERT_NE(window, nullptr);
    QMdiSubWindow* frame = m_frame->m_pCsvGraphFrame;
    const QString workbook = QDir(m_app.m_workFolder).filePath(QStringLiteral("csv.xlsx"));
    const QString pdf = QDir(m_app.m_workFolder).filePath(QStringLiteral("csv.pdf"));
    QString message;

    ClickAndExpectInFront(window, frame, CGraphCsvDlg::kSaveButton, QStringLiteral("save, cancelled"),
                          CancelFileDialog());
    ClickAndExpectInFront(window, frame, CGraphCsvDlg::kSaveButton, QStringLiteral("save"),
                          ChooseFile(workbook));
    EXPECT_TRUE(QFile::exists(workbook));
    ClickAndExpectInFront(window, frame, CGraphCsvDlg::kOpenButton, QStringLiteral("open, cancelled"),
                          CancelFileDialog());
    ClickAndExpectInFront(window, frame, CGraphCsvDlg::kPenButtons[0], QStringLiteral("pen colour, cancelled"),
                          CancelColour());
    ClickAndExpectInFront(window, frame, CGraphCsvDlg::kPenButtons[1], QStringLiteral("pen colour"),
                          ChooseColour(QColor(10, 20, 30)));
    ClickAndExpectInFront(window, frame, CGraphCsvDlg::kSettingsButton, QStringLiteral("graph settings, cancelled"),
                          When<CGraphCsvSetupDlg>([](CGraphCsvSetupDlg* dialog) { static_cast<QDialog*>(dialog)->reject(); }));
    ClickAndExpectInFront(window, frame, CGraphCsvDlg::kSettingsButton, QStringLiteral("graph settings, OK"),
                          When<CGraphCsvSetupDlg>([](CGraphCsvSetupDlg* dialog) { static_cast<QDialog*>(dialog)->accept(); }));
    ClickAndExpectInFront(window, frame, CGraphCsvDlg::kPrintButton, QStringLiteral("print to a PDF file"),
                          PrintTo(pdf, &message));
    EXPECT_TRUE(QFile::exists(pdf));
}

// Without a printer the dialog starts on a PDF file in the working folder;
// the file holds the chart as text, title and all.
TEST_F(GraphWindowOrder, APrintWithoutPrinterGoesToAPdfFileThatHoldsTheChartsTitle)
{
    if (QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty())
        GTEST_SKIP() << "pdftotext is not installed";
    CGraphDispDlg* window = OpenDatabaseGraph();
    ASSERT_NE(window, nullptr);
    const QString title = window->Chart(0).GetProperty(CPlotrix::kTitle).toString();
    ASSERT_FALSE(title.isEmpty());
    const QString pdf = QDir(m_app.m_workFolder).filePath(QStringLiteral("Ordova Graph print.pdf"));
    const bool noPrinter = QPrinterInfo::availablePrinterNames().isEmpty();
    QString proposed;
    DialogDriver::WhenShown<QPrintDialog>([&](QPrintDialog* dialog) {
        proposed = dialog->printer()->outputFileName();
        if (noPrinter)
            dialog->accept();
        else
            PrintToPdf(dialog, pdf);
    });
    QString message;
    DialogDriver::WhenShown<QMessageBox>([&message](QMessageBox* box) {
        message = box->text();
        box->buttons().first()->click();
    });
    window->OnPrint();
    EXPECT_FALSE(message.isEmpty());
    if (noPrinter) {
        EXPECT_EQ(proposed, pdf);
    }
    EXPECT_TRUE(PdfText(pdf).contains(title.simplified())) << title.toStdString();
}

// A file that cannot be written is named in the message, and nothing is
// begun on it.
TEST_F(GraphWindowOrder, APrintThatCannotStartSaysWhy)
{
    CGraphDispDlg* window = OpenDatabaseGraph();
    ASSERT_NE(window, nullptr);
    const QString pdf = QDir(m_root.path()).filePath(QStringLiteral("missing/graph.pdf"));
    QString error;
    PrintTo(pdf, &error)();
    window->OnPrint();
    EXPECT_TRUE(error.startsWith(QStringLiteral("PRINT ERROR!\n"))) << error.toStdString();
    EXPECT_TRUE(error.contains(QDir::toNativeSeparators(pdf))) << error.toStdString();
    EXPECT_FALSE(QFile::exists(pdf));
}

// The printed chart's legend (its boxes and titles) stands clear of the
// right axis's numbers, which the printer's resolution makes far wider than
// the offsets the window gives the legend.
TEST_F(GraphWindowOrder, ThePrintedLegendStandsClearOfTheAxisNumbers)
{
    if (QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty())
        GTEST_SKIP() << "pdftotext is not installed";
    CGraphDispDlg* window = OpenDatabaseGraph();
    ASSERT_NE(window, nullptr);
    // Titles that the PDF's words tell apart from everything else drawn.
    CPlotrix& chart = window->Chart(0);
    const int columns = chart.GetProperty(CPlotrix::kColumnCount).toInt();
    ASSERT_GE(columns, 2);
    for (int c = 0; c < columns; ++c) {
        chart.SetColumn(c);
        chart.SetColumnTitle(QStringLiteral("Legend%1").arg(c));
    }
    const QString pdf = QDir(m_app.m_workFolder).filePath(QStringLiteral("legend.pdf"));
    QString message;
    PrintTo(pdf, &message)();
    window->OnPrint();
    ASSERT_TRUE(QFile::exists(pdf)) << message.toStdString();

    static const QRegularExpression number(QStringLiteral("^-?\\d+(\\.\\d+)?$"));
    QList<QRectF> numbers;
    QList<QRectF> legend;
    for (const PdfWord& word : PdfWords(pdf)) {
        if (number.match(word.text).hasMatch()) {
            numbers << word.box;
        } else if (word.text.startsWith(QStringLiteral("Legend"))) {
            // The title and its colour box, one line high, left of it.
            legend << word.box.adjusted(-word.box.height(), 0, 0, 0);
        }
    }
    ASSERT_FALSE(numbers.isEmpty());
    ASSERT_EQ(legend.size(), columns);
    for (const QRectF& entry : legend)
        for (const QRectF& label : numbers)
            EXPECT_FALSE(entry.intersects(label))
                << "legend (" << entry.x() << "," << entry.y() << " " << entry.width() << "x" << entry.height()
                << ") on a number (" << label.x() << "," << label.y() << " " << label.width() << "x"
                << label.height() << ")";
}
