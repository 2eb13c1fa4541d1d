/*
 * Builds the start window under a real QApplication, shows it, and checks its caption and object
 * name.
 */
#include <gtest/gtest.h>

#include <QApplication>

#include "app/frmsim.h"

TEST(StartWindow, ShowsItsCaption)
{
    int argc = 1;
    char name[] = "app_tests";
    char* argv[] = {name, nullptr};
    QApplication app(argc, argv);
    kel::frmsim w;
    w.show();
    EXPECT_EQ(w.windowTitle(), " Simulation Configurator");
    EXPECT_EQ(w.objectName(), "frmsim");
}
