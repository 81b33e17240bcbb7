#include "DialoguesScript.h"
#include "main/capture/ChargeurModule.h"

#include <gtest/gtest.h>

// Les tests de la logique tournent sans Widgets ; ceux des fenêtres ont une application complète.
#ifdef KALVO_TESTS_FENETRES
#include "main/capture/Navigateur.h"

#include <QApplication>
using ApplicationDeTest = QApplication;
#elif defined(KALVO_TESTS_PROGRAMME)
#include <QApplication>
using ApplicationDeTest = QApplication;
#else
#include <QGuiApplication>
using ApplicationDeTest = QGuiApplication;
#endif

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
#ifdef KALVO_TESTS_FENETRES
    Navigateur::prepareMoteur();
#endif
    // Les modules sont construits à côté de Kalvo, pas à côté des tests.
    Capture::remplaceDossierModules(QStringLiteral(KALVO_DOSSIER_MODULES));
    ApplicationDeTest app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    // Un test qui attend des dialogues installe son propre script ; sans lui, tout dialogue échoue.
    DialoguesScript aucunDialogue(DialoguesScript::Messages::Interdits);
    return RUN_ALL_TESTS();
}
