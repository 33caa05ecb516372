#pragma once

#include "platform/CTemplateDialog.h"

// The About box of the Help menu: program name, version and legal notice.
class CAboutDlg : public CTemplateDialog
{
    Q_OBJECT
public:
    static constexpr int kTemplateId = 100;
    static constexpr int kIconControl = 2103;
    static constexpr int kVersionControl = 2104;
    static constexpr int kNoticeControl = 1390;
    static constexpr int kNoticeString = 1390;
    static constexpr auto kVersionText = "Version 2.70";

    explicit CAboutDlg(QWidget* parent = nullptr) : CTemplateDialog(kTemplateId, parent) {}

protected:
    void OnInitDialog() override;
};
