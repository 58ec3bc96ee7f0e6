// The main of test programs that wait on Qt's event loop and on processes but show nothing: no connection
// to a display of their own, which a story that ends its X server would take down with it.

#include <QCoreApplication>
#include <gtest/gtest.h>

int main(int argc, char** argv) {
    QCoreApplication application(argc, argv);
    testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
