#pragma once

#include <QByteArray>
#include <QString>

class QTextDocument;

// Description des attributs portés par le RTF : deux documents équivalents ont la même.
QString decrit(const QTextDocument& document);

// Contenu d'un fichier du dossier fichiers/ des tests.
QByteArray fichierRtf(const char* nom);
