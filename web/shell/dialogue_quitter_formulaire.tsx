// Held navigation while a module form has unsaved changes.

export interface ProprietesDialogueQuitter {
  onContinuer: () => void;
  onQuitter: () => void;
}

export function DialogueQuitterFormulaire({ onContinuer, onQuitter }: ProprietesDialogueQuitter) {
  return (
    <div className="moltra-modal-backdrop">
      <div
        className="moltra-modal-sheet"
        role="dialog"
        aria-modal="true"
        aria-label="Quitter le formulaire en cours"
        data-testid="dialogue-quitter-formulaire"
        style={{ maxWidth: 440 }}
      >
        <h2 style={{ marginTop: 0, fontSize: 18 }}>Modifications non enregistrées</h2>
        <p>
          Un formulaire en cours comporte des modifications non enregistrées. Voulez-vous rester sur ce formulaire ou
          quitter sans enregistrer ?
        </p>
        <div className="moltra-form-actions" style={{ display: "flex", flexWrap: "wrap", gap: 8, justifyContent: "flex-end" }}>
          <button type="button" className="moltra-btn primaire" onClick={onContinuer} autoFocus>
            Continuer la saisie
          </button>
          <button type="button" className="moltra-btn destructif" onClick={onQuitter}>
            Quitter sans enregistrer
          </button>
        </div>
      </div>
    </div>
  );
}
