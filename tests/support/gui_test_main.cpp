#include "gui/app/localization.h"

#include <QApplication>

#include <gtest/gtest.h>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    // Windows are tested as operators see them, in Brazilian Portuguese.
    tarvelo::gui::instalarPortugues(app);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
