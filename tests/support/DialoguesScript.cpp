/*
 * Records every dialogue request as an Appel and answers questions and file choices from a
 * first-in, first-out queue of replies filled by repond and choisit. Construction installs this
 * object through setDialogues and keeps the dialogues it replaced. Destruction puts those back and
 * fails the test if any reply is still queued. Every override goes through note; in Interdits mode
 * note fails the test on any call, and the question and path methods then return false or an empty
 * string without touching the queue.
 */
#include "DialoguesScript.h"

#include <gtest/gtest.h>

// Gives the readable genre name used in failure messages; the trailing return covers a value
// outside the enumeration.
const char* nomGenre(DialoguesScript::Genre genre)
{
    switch (genre) {
    case DialoguesScript::Genre::Information:
        return "information";
    case DialoguesScript::Genre::MessageSimple:
        return "message simple";
    case DialoguesScript::Genre::Erreur:
        return "erreur";
    case DialoguesScript::Genre::Question:
        return "question";
    case DialoguesScript::Genre::Ouvrir:
        return "ouverture de fichier";
    case DialoguesScript::Genre::Enregistrer:
        return "enregistrement de fichier";
    case DialoguesScript::Genre::Dossier:
        return "choix de dossier";
    }
    return "?";
}

namespace {

// Builds the one-line description used in failure messages, e.g. question "Titre" : "Texte"; file
// dialogues show an empty text, since their Appel leaves it empty.
std::string decrit(const DialoguesScript::Appel& appel)
{
    return std::string(nomGenre(appel.genre)) + " \"" + appel.titre.toStdString() + "\" : \"" +
           appel.texte.toStdString() + "\"";
}

} // namespace

DialoguesScript::DialoguesScript(Messages messages)
    : m_messages(messages)
    , m_precedents(setDialogues(this))
{
}

DialoguesScript::~DialoguesScript()
{
    // Restoring comes first, so the previous dialogues are back even when the check below reports
    // a failure.
    setDialogues(m_precedents);
    if (!m_reponses.isEmpty())
        ADD_FAILURE() << m_reponses.size() << " réponse(s) du script de dialogues n'ont pas servi";
}

void DialoguesScript::repond(bool oui)
{
    m_reponses.append(oui);
}

void DialoguesScript::choisit(const QString& chemin)
{
    m_reponses.append(chemin);
}

QStringList DialoguesScript::textes() const
{
    QStringList resultat;
    for (const Appel& appel : m_appels)
        resultat << appel.texte;
    return resultat;
}

void DialoguesScript::note(const Appel& appel)
{
    m_appels.append(appel);
    if (m_messages == Messages::Interdits)
        ADD_FAILURE() << "Dialogue inattendu : " << decrit(appel);
}

void DialoguesScript::information(const QString& titre, const QString& texte)
{
    note({Genre::Information, titre, texte, {}, {}, {}, {}});
}

void DialoguesScript::messageSimple(const QString& texte)
{
    note({Genre::MessageSimple, {}, texte, {}, {}, {}, {}});
}

void DialoguesScript::erreur(const QString& texte)
{
    note({Genre::Erreur, {}, texte, {}, {}, {}, {}});
}

bool DialoguesScript::question(const QString& titre, const QString& texte)
{
    const Appel appel{Genre::Question, titre, texte, {}, {}, {}, {}};
    note(appel);
    if (m_messages == Messages::Interdits)
        return false;
    // Replies are used strictly in order and must match the kind of dialogue: a path at the head
    // of the queue makes a question fail, and that path stays queued for a later dialogue.
    if (m_reponses.isEmpty() || !std::holds_alternative<bool>(m_reponses.first())) {
        ADD_FAILURE() << "Question sans réponse (oui/non) au script : " << decrit(appel);
        return false;
    }
    return std::get<bool>(m_reponses.takeFirst());
}

// Shared by the three file dialogues: it records the call, then takes the next queued path, which
// may be empty.
QString DialoguesScript::cheminSuivant(const Appel& appel)
{
    note(appel);
    if (m_messages == Messages::Interdits)
        return {};
    if (m_reponses.isEmpty() || !std::holds_alternative<QString>(m_reponses.first())) {
        ADD_FAILURE() << "Dialogue sans chemin au script : " << decrit(appel);
        return {};
    }
    return std::get<QString>(m_reponses.takeFirst());
}

QString DialoguesScript::fichierAOuvrir(const QString& titre, const QString& dossier, const QString& filtre)
{
    return cheminSuivant({Genre::Ouvrir, titre, {}, dossier, filtre, {}, {}});
}

QString DialoguesScript::fichierAEnregistrer(const QString& titre, const QString& dossier,
                                             const QString& nomPropose, const QString& filtre,
                                             const QString& extension)
{
    return cheminSuivant({Genre::Enregistrer, titre, {}, dossier, filtre, nomPropose, extension});
}

QString DialoguesScript::dossierAChoisir(const QString& titre, const QString& dossier)
{
    return cheminSuivant({Genre::Dossier, titre, {}, dossier, {}, {}, {}});
}
