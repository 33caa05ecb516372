#pragma once

#include <QString>

// The document of the terminal settings view. It holds no data of its own:
// the view's value table and the application's model hold everything; the
// document only carries the title that the view gives it.
class CFrmSetTermDoc
{
public:
    void SetTitle(const QString& title) { m_title = title; }
    const QString& GetTitle() const { return m_title; }

private:
    QString m_title;
};
