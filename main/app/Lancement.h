// Assemblage du programme : instance unique, fenêtre principale, fenêtres secondaires, boucle.
#pragma once

// Rend le code de sortie. Sans boucle des messages (mesures, tests), s'arrête une fois la
// fenêtre principale montrée et la séquence de démarrage passée.
int LanceKalvo(bool boucleDesMessages = true);
