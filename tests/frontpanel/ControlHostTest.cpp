/*
 * Checks that a control living in a separately loaded library can be created, driven and restored
 * through the host alone. The tests know the control just by its class id, its programmatic
 * identifier, dispatch ids and meta-object names, so no header of the control is needed. Creation
 * runs from an id through the stored registration, or the library beside the program, to a
 * QWidget; properties then travel as variants. Registrations and control factories outlive a
 * single test, so the fixture wipes the first before and after each test and the second after it.
 */
#include "platform/CControlHost.h"
#include "platform/DialogResources.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QMetaMethod>
#include <QSettings>
#include <QSignalSpy>
#include <QWidget>

#include <memory>

namespace {

// The identity the front-panel library registers (the host knows no more of it).
const QString kClassId = QStringLiteral("{5E3A9C71-4B2D-4F86-A0D3-7C19E2B46F58}");
const QString kProgId = QStringLiteral("VeltraMeter3.VeltraMeter");
// Dispatch ids are given as plain numbers because the test reaches the control through the host
// and not through its class. They must stay equal to the ids the library answers to.
constexpr int kDispIdValue = 1745027099;
constexpr int kDispIdVeltraType = 1745027107;

class ControlHost : public ::testing::Test
{
protected:
    // Clearing here as well as in TearDown keeps entries left by an aborted run from deciding
    // which library is loaded.
    void SetUp() override { clearRegistry(); }
    void TearDown() override
    {
        // The dialog test registers a factory that would otherwise stay in place for the tests
        // after it.
        ClearCustomControlFactories();
        clearRegistry();
    }

    static void clearRegistry()
    {
        // These two names select the settings store. The test with the stale path opens the same
        // store, so the names must agree or its entry would survive the cleanup.
        QSettings registry(QStringLiteral("Halvorn Control"), QStringLiteral("Ordova"));
        registry.remove(QStringLiteral("CLSID"));
        registry.remove(kProgId);
        registry.sync();
    }

    static QString libraryPath()
    {
        // The shared library has to be built into the folder of the test program; the tests that
        // create a control depend on it.
        return QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("libVeltraMeter3.so"));
    }
};

} // namespace

TEST_F(ControlHost, CreatesTheRegisteredControlByClassIdOrProgrammaticIdentifier)
{
    QString reason;
    ASSERT_TRUE(CControlHost::RegisterLibrary(libraryPath(), &reason)) << reason.toStdString();
    EXPECT_EQ(CControlHost::RegisteredLibrary(kClassId), libraryPath());
    // The lower-case form checks that the letters of a class id match in either case.
    for (const QString& id : {kClassId, kClassId.toLower(), kProgId}) {
        // The parent lives for one pass and deletes the control with it, so the raw pointer needs
        // no delete.
        QWidget parent;
        QWidget* control = CControlHost::TryCreateControl(id, &parent, &reason);
        ASSERT_NE(control, nullptr) << reason.toStdString();
        EXPECT_EQ(control->parentWidget(), &parent);
        EXPECT_STREQ(control->metaObject()->className(), "VeltraMeter");
        // indexOfSignal gives -1 for an unknown signal and wants the normalized signature, without
        // spaces or parameter names.
        EXPECT_GE(control->metaObject()->indexOfSignal("BtnClick(int)"), 0);
        EXPECT_GE(control->metaObject()->indexOfSignal("BtnDown(int)"), 0);
        EXPECT_GE(control->metaObject()->indexOfSignal("BtnUp(int)"), 0);
    }
}

TEST_F(ControlHost, FindsTheLibraryBesideTheProgramWithoutARegistration)
{
    QSettings registry(QStringLiteral("Halvorn Control"), QStringLiteral("Ordova"));
    // The class is registered with a path where no library exists. Creation must get past this
    // entry and still deliver the control.
    registry.setValue(QStringLiteral("CLSID/%1/InprocServer32").arg(kClassId), QStringLiteral("/nowhere/libGone.so"));
    registry.sync();
    // Without a parent nobody else deletes the widget, so the unique_ptr owns it.
    std::unique_ptr<QWidget> control(CControlHost::CreateControl(kClassId, nullptr));
    ASSERT_NE(control, nullptr);
    EXPECT_EQ(control->size(), QSize(176, 176));
}

TEST_F(ControlHost, UnknownClassGivesNoControlAndAReason)
{
    QString reason;
    EXPECT_EQ(CControlHost::TryCreateControl(QStringLiteral("{00000000-0000-0000-0000-000000000000}"), nullptr,
                                             &reason),
              nullptr);
    // The reason has to name the id that was asked for, so that a failed dialog can be traced to
    // its control.
    EXPECT_TRUE(reason.contains(QStringLiteral("{00000000-0000-0000-0000-000000000000}"))) << reason.toStdString();
    EXPECT_EQ(CControlHost::TryCreateControl(QString(), nullptr, &reason), nullptr);
    EXPECT_FALSE(reason.isEmpty());
    EXPECT_FALSE(CControlHost::RegisterLibrary(QStringLiteral("/nowhere/libGone.so"), &reason));
    EXPECT_FALSE(reason.isEmpty());
}

TEST_F(ControlHost, DrivesTheControlByDispatchIdAndSavedProperties)
{
    std::unique_ptr<QWidget> control(CControlHost::CreateControl(kClassId, nullptr));
    ASSERT_NE(control, nullptr);
    // The type is put before the size is checked, since the size follows the face: type 6 gives
    // 141 by 176, while a new control measures 176 by 176.
    EXPECT_TRUE(CControlHost::DispatchPut(control.get(), kDispIdVeltraType, 6));
    EXPECT_TRUE(CControlHost::DispatchPut(control.get(), kDispIdValue, QStringLiteral("12.5")));
    EXPECT_EQ(CControlHost::DispatchGet(control.get(), kDispIdVeltraType), QVariant(6));
    EXPECT_EQ(control->size(), QSize(141, 176));
    // An id the control does not have is refused with false and not silently accepted.
    EXPECT_FALSE(CControlHost::DispatchPut(control.get(), 1, 6));

    // Round trip: what one control saves, a second one made by the other identifier must load and
    // report unchanged, with the value still the text "12.5".
    const QVariantMap saved = CControlHost::SaveProperties(control.get());
    EXPECT_EQ(saved.value(QStringLiteral("Value")), QVariant(QStringLiteral("12.5")));
    std::unique_ptr<QWidget> copy(CControlHost::CreateControl(kProgId, nullptr));
    ASSERT_TRUE(CControlHost::LoadProperties(copy.get(), saved));
    EXPECT_EQ(CControlHost::DispatchGet(copy.get(), kDispIdValue), QVariant(QStringLiteral("12.5")));

    // A widget that is no hosted control gives an invalid variant on reading and false on loading;
    // a null pointer is refused with false too.
    QWidget plain;
    EXPECT_FALSE(CControlHost::DispatchGet(&plain, kDispIdValue).isValid());
    EXPECT_FALSE(CControlHost::LoadProperties(&plain, saved));
    EXPECT_FALSE(CControlHost::LoadProperties(nullptr, saved));
}

// The dialog builder makes the control of a template through the host and
// hands it the template's saved properties.
TEST_F(ControlHost, DialogTemplatesCreateTheControlWithItsSavedProperties)
{
    // The factory must be in place before CreateDialogControls runs, as that is when the custom
    // control is made.
    RegisterCustomControlFactory(&CControlHost::CreateControl);
    DialogTemplate dialog;
    dialog.id = 1;
    dialog.size = QSize(200, 200);
    ControlTemplate panel;
    panel.kind = ControlKind::Custom;
    panel.id = 1000;
    panel.rect = QRect(10, 10, 100, 100);
    // The property names are in lower case here, yet they reach the control. Value 0 for the
    // buttons is a real setting and must not be taken for a missing one.
    panel.props = {{QStringLiteral("class"), kClassId}, {QStringLiteral("online"), true},
                   {QStringLiteral("value"), QStringLiteral("1")}, {QStringLiteral("buttonenabled"), 0},
                   {QStringLiteral("veltratype"), 4}};
    dialog.controls.push_back(panel);
    QWidget host;
    CreateDialogControls(dialog, &host);
    QWidget* control = GetDlgItem(&host, 1000);
    ASSERT_NE(control, nullptr);
    EXPECT_STREQ(control->metaObject()->className(), "VeltraMeter");
    EXPECT_EQ(CControlHost::DispatchGet(control, kDispIdVeltraType), QVariant(4));
    EXPECT_EQ(CControlHost::DispatchGet(control, 1745027108), QVariant(true)); // Online
    EXPECT_EQ(CControlHost::DispatchGet(control, 1745027109).toInt(), 0);       // ButtonEnabled
    // The control keeps the size of its face and is not squeezed into the 100 by 100 rectangle of
    // the template.
    EXPECT_EQ(control->size(), QSize(176, 176));
}
