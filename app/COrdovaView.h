#pragma once

#include <QWidget>

// The window of File New: a view without data that draws nothing.
class COrdovaView : public QWidget
{
public:
    explicit COrdovaView(QWidget* parent = nullptr) : QWidget(parent) {}
};
