#pragma once

// The stories every desktop tells, on a real X11 session beside its window manager: the real application
// tiles the test client's windows.

#include "support/TilingStories.h"
#include "x11/tiling/X11DesktopUnderTest.h"

#include <gtest/gtest.h>

namespace quillmere {

class X11Stories : public TilingStories {
  protected:
    void SetUp() override { ASSERT_TRUE(x11.connected()) << "no X server on DISPLAY"; }
    void TearDown() override {
        if (x11.connected())
            TilingStories::TearDown();
    }

    DesktopUnderTest& desktop() override { return x11; }
    qint64 openWindow(const QString& title) override { return x11.open(title); }

    X11DesktopUnderTest x11;
};

} // namespace quillmere
