// Quick creation of a record of a referenced module, from a reference field.
import type { Module, ValeursFiche } from "../data/modules/types";
import { GrilleChamps } from "./grille_champs";
import { valeurs_calculees } from "./valeurs_formulaire";

export interface EtatCreationRapide {
  champCle: string;
  modCible: Module;
  valeurs: ValeursFiche;
  erreur: string;
}

export function champs_creation_rapide(module: Module) {
  return module.champs.filter((champ) => champ.type !== "calcule" && champ.type !== "textarea").slice(0, 6);
}

export function DialogueCreationRapide(props: {
  etat: EtatCreationRapide;
  devise: string;
  onChange: (cle: string, valeur: unknown) => void;
  onFermer: () => void;
  onCreer: () => void;
}) {
  const { modCible } = props.etat;
  return (
    <div className="moltra-modal-backdrop">
      <div
        className="moltra-modal-sheet"
        role="dialog"
        aria-modal="true"
        aria-label={`Création rapide : ${modCible.objetCentral}`}
        style={{ maxWidth: 560 }}
      >
        <form
          noValidate
          onSubmit={(e) => {
            e.preventDefault();
            props.onCreer();
          }}
        >
          <div className="moltra-drawer-bar">
            <h3 className="moltra-drawer-bar-title">{`Création rapide — ${modCible.objetCentral}`}</h3>
            <button type="button" className="moltra-drawer-bar-btn moltra-btn-compact" onClick={props.onFermer}>
              Fermer
            </button>
          </div>
          <GrilleChamps
            module={modCible}
            champs={champs_creation_rapide(modCible)}
            valeurs={valeurs_calculees(modCible, props.etat.valeurs)}
            devise={props.devise}
            principal={false}
            prefixeId="qa-"
            prefixeDate="qa-"
            placementParDefaut={{ profil: "modere", pourcentage: 50, ligneIndex: 0 }}
            onChange={props.onChange}
          />
          {props.etat.erreur ? <div className="moltra-error">{props.etat.erreur}</div> : null}
          <div className="moltra-form-actions">
            <button type="button" className="moltra-btn" onClick={props.onFermer}>
              Annuler
            </button>
            <button type="submit" className="moltra-btn primaire">
              Créer et sélectionner
            </button>
          </div>
        </form>
      </div>
    </div>
  );
}
