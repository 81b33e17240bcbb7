#include "DialoguesScript.h"

#include <QApplication>
#include <gtest/gtest.h>

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    // Un test qui attend des dialogues installe son propre script ; sans lui, tout dialogue échoue.
    DialoguesScript aucunDialogue(DialoguesScript::Messages::Interdits);
    return RUN_ALL_TESTS();
}
