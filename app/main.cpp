#include "app/CMainFrame.h"

#include <QApplication>

int main(int argc, char** argv)
{
    QApplication application(argc, argv);
    CMainFrame frame;
    frame.show();
    return application.exec();
}
