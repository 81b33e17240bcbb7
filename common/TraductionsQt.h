// Les dialogues de Qt lui-même (aperçu et impression, fichiers, messages du système) parlent
// français, quelle que soit la langue du système, comme le reste du programme.
#pragma once

class QCoreApplication;

// Rend français le lieu par défaut et installe les traductions françaises de Qt ; faux quand
// elles sont introuvables (les dialogues de Qt restent alors en anglais).
bool chargeTraductionsQt(QCoreApplication& application);
