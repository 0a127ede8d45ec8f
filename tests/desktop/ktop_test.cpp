/*
 * Checks how TKTop ties a stored value to the stay-on-top flag of its owner. An owner that is a
 * top-level widget gets the flag at construction, follows SetKTop and loses the flag when the
 * component goes; with other owners, or none, the value is only stored.
 */
#include "desktop/ktop.h"

#include <gtest/gtest.h>

#include <QWidget>
#include <memory>

#include "wait_until.h"

namespace desktop {
namespace {

bool OnTop(const QWidget& widget) {
    return widget.windowFlags().testFlag(Qt::WindowStaysOnTopHint);
}

TEST(KTop, AnOwnerThatIsNoWindowOnlyHasTheValueStored) {
    QObject plain;
    TKTop onPlain(&plain);
    EXPECT_TRUE(onPlain.KTop());
    onPlain.SetKTop(false);
    EXPECT_FALSE(onPlain.KTop());

    QWidget form;
    QWidget child(&form);
    TKTop onChild(&child);
    EXPECT_TRUE(onChild.KTop());
    EXPECT_FALSE(OnTop(child));
    // Qt sets this attribute once a widget's window has been created, so the component must not
    // have forced one on the child.
    EXPECT_FALSE(child.testAttribute(Qt::WA_WState_Created));

    TKTop withoutOwner(nullptr);
    withoutOwner.SetKTop(false);
    EXPECT_FALSE(withoutOwner.KTop());
}

TEST(KTop, AFormGetsItsWindowAndIsOnTopFromTheStart) {
    QWidget form;
    ASSERT_FALSE(form.testAttribute(Qt::WA_WState_Created));
    TKTop keepOnTop(&form);
    EXPECT_TRUE(keepOnTop.KTop());
    EXPECT_TRUE(OnTop(form));
    EXPECT_TRUE(form.testAttribute(Qt::WA_WState_Created));
    EXPECT_FALSE(form.isVisible());
    // The stored false of a form that is not to stay on top.
    keepOnTop.SetKTop(false);
    EXPECT_FALSE(OnTop(form));
    EXPECT_FALSE(form.isVisible());
}

TEST(KTop, AShownFormKeepsItsPlaceSizeAndVisibility) {
    QWidget form;
    form.setGeometry(40, 50, 300, 200);
    form.show();
    ASSERT_TRUE(WaitUntil([&] { return form.isVisible(); }));
    const QRect geometry = form.geometry();
    TKTop keepOnTop(&form);
    // Starting from on, this covers a change each way and, with the second true, a repeated value.
    // Qt hides a widget when its window flags change, so the form has to be shown again at its old
    // place.
    for (bool on : {false, true, true, false}) {
        keepOnTop.SetKTop(on);
        EXPECT_EQ(keepOnTop.KTop(), on);
        EXPECT_EQ(OnTop(form), on);
        EXPECT_TRUE(form.isVisible());
        EXPECT_EQ(form.geometry(), geometry);
    }
}

TEST(KTop, TheComponentMayOutliveItsOwnerOrGoFirst) {
    auto form = std::make_unique<QWidget>();
    {
        TKTop keepOnTop(form.get());
        ASSERT_TRUE(OnTop(*form));
    }
    // Gone: the form drops back among the others, without being shown.
    EXPECT_FALSE(OnTop(*form));
    EXPECT_FALSE(form->isVisible());

    TKTop outliving(form.get());
    form.reset();
    // The owner is gone, so this may only store the value and must not reach for the form.
    outliving.SetKTop(true);
    EXPECT_TRUE(outliving.KTop());
}

}  // namespace
}  // namespace desktop
