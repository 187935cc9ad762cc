// Desktop table of a module's list: sort by header, alignment per column and cell.
import { memo, useMemo, type CSSProperties, type ReactNode } from "react";
import { est_champ_montant } from "../data/champs/nature_champ";
import { couleur_statut } from "../data/champs/statuts";
import { TEXTE_VIDE, texte_valeur_champ } from "../data/champs/valeurs_champs";
import type { Champ, Module, ValeursFiche } from "../data/modules/types";
import type { PreferencesTableau } from "../documents/preferences_tableau";
import {
  alignement_effectif,
  alignement_par_defaut,
  cle_cellule,
  ID_LIGNE_ENTETE,
  marges_densite,
} from "../documents/preferences_tableau";
import { element_icone } from "../shell/icone";
import type { CibleAlignement } from "./barre_alignement";
import type { SensTri } from "./recherche_tri";
import { Sentinelle, useLimiteRendu } from "./rendu_progressif";

export interface ProprietesTableauBureau {
  module: Module;
  fiches: readonly ValeursFiche[];
  devise: string;
  preferences: PreferencesTableau;
  selection: ReadonlySet<string>;
  triColonne: string | null;
  triSens: SensTri;
  modeAlignement: boolean;
  cible: CibleAlignement | null;
  peutEcrire: boolean;
  /** Rows drawn at first (the count before the list was left), and the count as it grows. */
  lignesInitiales?: number;
  onLignesDessinees?: (lignes: number) => void;
  /** What the list shows (search, filter, sort): drawing starts again from one step when it changes. */
  cleAffichage?: string;
  onBasculerTout: () => void;
  onBasculer: (id: string) => void;
  onTrier: (cle: string) => void;
  onCible: (cible: CibleAlignement) => void;
  onOuvrir: (fiche: ValeursFiche) => void;
  onModifier: (fiche: ValeursFiche) => void;
}

function style_alignement(a: { h: string; v: string; pad: string }): CSSProperties {
  return { textAlign: a.h as CSSProperties["textAlign"], verticalAlign: a.v, padding: marges_densite(a.pad) };
}

interface ProprietesLigne {
  fiche: ValeursFiche;
  index: number;
  colonnes: readonly Champ[];
  devise: string;
  preferences: PreferencesTableau;
  coche: boolean;
  celluleActive: string | null;
  modeAlignement: boolean;
  peutEcrire: boolean;
  rappels: Pick<ProprietesTableauBureau, "onBasculer" | "onCible" | "onOuvrir" | "onModifier">;
}

// Rows are memoised: a keystroke in the search re-renders only rows that change.
const LigneBureau = memo(function LigneBureau(p: ProprietesLigne) {
  const { fiche, colonnes } = p;
  const id = String(fiche.id ?? "");
  return (
    <tr>
      <td className="moltra-col-chk">
        <input
          type="checkbox"
          className="moltra-checkbox"
          aria-label={`Sélectionner ${texte_premiere_valeur(fiche, colonnes[0]?.cle) || id}`}
          checked={p.coche}
          onChange={() => p.rappels.onBasculer(id)}
        />
      </td>
      {colonnes.map((champ, i) => {
        const a = alignement_effectif(p.preferences, id, champ.cle, champ.type);
        const cle = cle_cellule(id, champ.cle);
        const valeur = fiche[champ.cle];
        let classe = "";
        let contenu: ReactNode;
        if (champ.type === "statut") {
          classe = "centre";
          const t = valeur === undefined || valeur === null ? "" : String(valeur);
          contenu = t ? <span className={`moltra-badge ${couleur_statut(t)}`.trim()}>{t}</span> : null;
        } else {
          const t = texte_valeur_champ(champ, valeur, p.devise);
          if (est_champ_montant(champ.cle, champ.type)) classe = "num";
          else classe = a.h === "right" ? "num" : a.h === "center" ? "centre" : "";
          contenu = t === TEXTE_VIDE ? "" : t;
        }
        if (cle === p.celluleActive) classe = `${classe} cell-align-active`.trim();
        const choisir = () =>
          p.rappels.onCible({
            ligneId: id,
            colCle: champ.cle,
            estEntete: false,
            libelleCol: champ.libelle || champ.cle,
            indexLigne: p.index + 1,
          });
        return (
          <td
            key={champ.cle}
            className={classe || undefined}
            style={style_alignement(a)}
            data-cell-key={cle}
            data-align-h={a.h}
            data-align-v={a.v}
            data-align-pad={a.pad}
            onClick={p.modeAlignement ? choisir : undefined}
            onDoubleClick={choisir}
          >
            {i === 0 && fiche.est_exemple === true ? (
              <>
                <span className="moltra-badge gris">EXEMPLE</span>{" "}
              </>
            ) : null}
            {contenu}
          </td>
        );
      })}
      <td>
        <button type="button" className="moltra-btn moltra-btn-compact" onClick={() => p.rappels.onOuvrir(fiche)}>
          Ouvrir
        </button>
        {p.peutEcrire ? (
          <button
            type="button"
            className="moltra-btn moltra-btn-compact"
            aria-label="Modifier"
            title="Modifier"
            onClick={() => p.rappels.onModifier(fiche)}
          >
            {element_icone("crayon", 18)}
          </button>
        ) : null}
      </td>
    </tr>
  );
});

export function texte_premiere_valeur(fiche: ValeursFiche, cle: string | undefined): string {
  const v = cle === undefined ? undefined : fiche[cle];
  return v === undefined || v === null ? "" : String(v).trim();
}

/** The first six list columns, each with its field (a key without one reads as text). */
export function colonnes_bureau(module: Module): Champ[] {
  const parCle = new Map(module.champs.map((champ) => [champ.cle, champ]));
  return module.colonnes.slice(0, 6).map((cle) => parCle.get(cle) ?? { cle, libelle: cle, type: "texte" as const });
}

export function TableauBureau(p: ProprietesTableauBureau) {
  const colonnes = useMemo(() => colonnes_bureau(p.module), [p.module]);
  const [limite, sentinelle] = useLimiteRendu(p.fiches, p.lignesInitiales, p.onLignesDessinees, p.cleAffichage);
  const toutCoche = p.fiches.length > 0 && p.selection.size === p.fiches.length;
  const celluleActive = p.cible && !p.cible.estEntete ? cle_cellule(p.cible.ligneId, p.cible.colCle) : null;
  const { onBasculer, onCible, onOuvrir, onModifier } = p;
  const rappels = useMemo(
    () => ({ onBasculer, onCible, onOuvrir, onModifier }),
    [onBasculer, onCible, onOuvrir, onModifier],
  );
  return (
    <div className="moltra-table-wrap">
      <table
        className={`moltra-table${p.modeAlignement ? " mode-alignement" : ""}`}
        style={{ "--moltra-cell-pad": marges_densite(p.preferences.densiteGlobale) } as CSSProperties}
      >
        <thead>
          <tr>
            <th className="moltra-col-chk">
              <input
                type="checkbox"
                className="moltra-checkbox"
                aria-label="Tout sélectionner"
                checked={toutCoche}
                onChange={p.onBasculerTout}
              />
            </th>
            {colonnes.map((champ) => {
              const a = alignement_effectif(p.preferences, ID_LIGNE_ENTETE, champ.cle, champ.type);
              const defaut = alignement_par_defaut(champ.cle, champ.type);
              const actif = p.cible?.estEntete && p.cible.colCle === champ.cle;
              const classe = [defaut === "right" ? "num" : defaut === "center" ? "centre" : "", actif ? "cell-align-active" : ""]
                .filter(Boolean)
                .join(" ");
              const choisir = () =>
                p.onCible({
                  ligneId: ID_LIGNE_ENTETE,
                  colCle: champ.cle,
                  estEntete: true,
                  libelleCol: champ.libelle || champ.cle,
                  indexLigne: 0,
                });
              const marque = p.triColonne === champ.cle ? (p.triSens === "asc" ? " [A-Z]" : " [Z-A]") : "";
              return (
                <th
                  key={champ.cle}
                  className={classe || undefined}
                  style={style_alignement(a)}
                  data-col-key={champ.cle}
                  aria-sort={p.triColonne === champ.cle ? (p.triSens === "asc" ? "ascending" : "descending") : undefined}
                  title={
                    p.modeAlignement ? "Cliquer pour aligner cette colonne" : "Cliquer pour trier (double-clic pour aligner)"
                  }
                  onClick={p.modeAlignement ? choisir : () => p.onTrier(champ.cle)}
                  onDoubleClick={choisir}
                >
                  {(champ.libelle || champ.cle) + marque}
                </th>
              );
            })}
            <th>Actions</th>
          </tr>
        </thead>
        <tbody>
          {p.fiches.slice(0, limite).map((fiche, index) => {
            const id = String(fiche.id ?? "");
            return (
              <LigneBureau
                key={id}
                fiche={fiche}
                index={index}
                colonnes={colonnes}
                devise={p.devise}
                preferences={p.preferences}
                coche={p.selection.has(id)}
                celluleActive={celluleActive && celluleActive.startsWith(`${id}::`) ? celluleActive : null}
                modeAlignement={p.modeAlignement}
                peutEcrire={p.peutEcrire}
                rappels={rappels}
              />
            );
          })}
        </tbody>
      </table>
      <Sentinelle reste={p.fiches.length - limite} onElement={sentinelle} />
    </div>
  );
}
