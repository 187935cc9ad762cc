// Dialogs of the module screen: deletion confirmation, leave-form guard and
// the phone row's action sheet.
import type { MouseEvent, ReactNode } from "react";
import { element_icone } from "../shell/icone";

function fermer_si_fond(fermer: () => void) {
  return (e: MouseEvent<HTMLDivElement>) => {
    if (e.target === e.currentTarget) fermer();
  };
}

export function DialogueSuppression(props: { libelle: string; onAnnuler: () => void; onConfirmer: () => void }) {
  return (
    <div className="moltra-modal-backdrop">
      <div
        className="moltra-modal-sheet"
        role="dialog"
        aria-modal="true"
        aria-label="Confirmer la suppression"
        style={{ maxWidth: 460 }}
      >
        <h3>Confirmer la suppression</h3>
        <p>
          Voulez-vous supprimer définitivement <strong>{props.libelle}</strong> ? Cette opération est enregistrée dans le
          journal d'audit SHA-256.
        </p>
        <div className="moltra-form-actions">
          <button type="button" className="moltra-btn" onClick={props.onAnnuler}>
            Annuler
          </button>
          <button type="button" className="moltra-btn destructif" onClick={props.onConfirmer}>
            {element_icone("corbeille", 18)} Confirmer la suppression
          </button>
        </div>
      </div>
    </div>
  );
}

export function DialogueQuitterFormulaire(props: {
  onContinuer: () => void;
  onAbandonner: () => void;
  onEnregistrer: () => void;
}) {
  return (
    <div className="moltra-modal-backdrop">
      <div
        className="moltra-modal-sheet"
        role="dialog"
        aria-modal="true"
        aria-label="Modifications non enregistrées"
        style={{ maxWidth: 460 }}
      >
        <h3>Modifications non enregistrées</h3>
        <p>
          Vous avez commencé à renseigner ce formulaire. Souhaitez-vous enregistrer avant de quitter ou abandonner vos
          modifications ?
        </p>
        <div className="moltra-form-actions">
          <button type="button" className="moltra-btn" onClick={props.onContinuer}>
            Continuer la saisie
          </button>
          <button type="button" className="moltra-btn destructif" onClick={props.onAbandonner}>
            Abandonner
          </button>
          <button type="button" className="moltra-btn primaire" onClick={props.onEnregistrer}>
            Enregistrer
          </button>
        </div>
      </div>
    </div>
  );
}

export interface EntreeActions {
  libelle: string;
  icone: string;
  destructif?: boolean;
  action: () => void;
}

export function FeuilleActionsLigne(props: { titre: string; entrees: readonly EntreeActions[]; onFermer: () => void }) {
  return (
    <div className="moltra-modal-backdrop" onClick={fermer_si_fond(props.onFermer)}>
      <div
        className="moltra-modal-sheet moltra-action-sheet"
        role="dialog"
        aria-modal="true"
        aria-label={`Actions — ${props.titre}`}
      >
        <div className="moltra-drawer-bar">
          <button type="button" className="moltra-drawer-bar-btn moltra-btn-compact" onClick={props.onFermer}>
            {element_icone("chevron-gauche", 18)} Retour
          </button>
          <span className="moltra-drawer-bar-title">{props.titre}</span>
          <button type="button" className="moltra-drawer-bar-btn moltra-btn-compact" onClick={props.onFermer}>
            {element_icone("fermer", 18)} Fermer
          </button>
        </div>
        <div className="moltra-action-sheet-list">
          {props.entrees.map((entree) => (
            <button
              key={entree.libelle}
              type="button"
              className={`moltra-menu-item${entree.destructif ? " destructif" : ""}`}
              onClick={() => {
                props.onFermer();
                entree.action();
              }}
            >
              {element_icone(entree.icone, 18)} {entree.libelle}
            </button>
          ))}
        </div>
      </div>
    </div>
  );
}

export function LigneMessage(props: { children: ReactNode; onFermer: () => void }) {
  return (
    <div className="moltra-card moltra-alert-info" role="status">
      <span>{props.children}</span>{" "}
      <button type="button" className="moltra-btn moltra-btn-compact" aria-label="Fermer le message" onClick={props.onFermer}>
        Fermer
      </button>
    </div>
  );
}
