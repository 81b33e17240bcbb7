// Types du moteur de tables partagés par la table, le support SQLite et les filtres : champs,
// index et erreur du moteur, sans la classe Table elle-même.
#pragma once

#include "common/ErreurMessage.h"

#include <QString>
#include <QStringList>

// Erreur du moteur : message en français suivi du message du moteur lui-même.
class EngineError : public ErreurMessage
{
public:
    using ErreurMessage::ErreurMessage;
};

enum class FieldType {
    String,        // texte d'au plus `size` caractères
    Integer,       // entier signé 32 bits
    AutoIncrement, // attribué par le moteur, un de plus que le plus haut jamais donné
    Date,          // date sans heure
    Currency,      // montant, double
    Memo,          // texte long ; `size` est la part « dans l'enregistrement »
    Graphic        // image (octets)
};

struct FieldDef
{
    QString name;
    FieldType type = FieldType::String;
    int size = 0; // String et Memo seulement
    bool operator==(const FieldDef&) const = default;
};

struct IndexDef
{
    QString name; // vide pour l'index primaire
    QStringList fields;
    bool primary = false;
    bool caseInsensitive = false;
    bool descending = false;
    bool operator==(const IndexDef&) const = default;
};
