// Dialogues des tests : chaque appel est noté, les réponses viennent d'un script donné par le
// test. Créé, il s'installe comme dialogues du programme ; détruit, il rend les précédents.
#pragma once

#include "common/Dialogues.h"

#include <QList>
#include <QStringList>
#include <variant>

class DialoguesScript final : public Dialogues
{
public:
    enum class Genre { Information, MessageSimple, Erreur, Question, Ouvrir, Enregistrer, Dossier };

    struct Appel
    {
        Genre genre;
        QString titre;
        QString texte;
        // Dialogues de fichiers seulement.
        QString dossier;
        QString filtre;
        QString nomPropose;
        QString extension;
    };

    // Messages::Interdits : toute boîte, même un simple message, fait échouer le test (le
    // script installé pour tout le programme de tests, qui n'attend aucun dialogue).
    enum class Messages { Permis, Interdits };

    explicit DialoguesScript(Messages messages = Messages::Permis);
    // Échoue si une réponse du script n'a pas servi.
    ~DialoguesScript() override;

    // Réponse à la prochaine question.
    void repond(bool oui);
    // Réponse au prochain dialogue de fichier ou de dossier (vide : l'utilisateur renonce).
    void choisit(const QString& chemin);

    const QList<Appel>& appels() const { return m_appels; }
    QStringList textes() const;
    void oublieAppels() { m_appels.clear(); }

    void information(const QString& titre, const QString& texte) override;
    void messageSimple(const QString& texte) override;
    void erreur(const QString& texte) override;
    bool question(const QString& titre, const QString& texte) override;
    QString fichierAOuvrir(const QString& titre, const QString& dossier, const QString& filtre) override;
    QString fichierAEnregistrer(const QString& titre, const QString& dossier, const QString& nomPropose,
                                const QString& filtre, const QString& extension) override;
    QString dossierAChoisir(const QString& titre, const QString& dossier) override;

private:
    void note(const Appel& appel);
    QString cheminSuivant(const Appel& appel);

    Messages m_messages;
    Dialogues* m_precedents;
    QList<Appel> m_appels;
    QList<std::variant<bool, QString>> m_reponses;
};

const char* nomGenre(DialoguesScript::Genre genre);
