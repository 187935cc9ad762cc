// Phone table of a module's list: three columns, a badge for the status, an
// action sheet per row.
import { memo, useMemo } from "react";
import { cle_affichage_fiche } from "../data/champs/cle_affichage_fiche";
import type { ColonneMobile } from "../data/champs/colonnes_mobiles";
import { colonnes_mobiles } from "../data/champs/colonnes_mobiles";
import { couleur_statut, statut_court } from "../data/champs/statuts";
import { texte_valeur_champ, totaux_colonnes } from "../data/champs/valeurs_champs";
import { formater_montant } from "../data/montants";
import type { Module, ValeursFiche } from "../data/modules/types";
import { nombre_lu } from "../data/nombres";
import { texte_premiere_valeur } from "./tableau_bureau";
import type { SensTri } from "./recherche_tri";
import { Sentinelle, useLimiteRendu } from "./rendu_progressif";

export interface ProprietesTableauTelephone {
  module: Module;
  fiches: readonly ValeursFiche[];
  devise: string;
  selection: ReadonlySet<string>;
  triColonne: string | null;
  triSens: SensTri;
  menuLigne: string | null;
  /** Rows drawn at first (the count before the list was left), and the count as it grows. */
  lignesInitiales?: number;
  onLignesDessinees?: (lignes: number) => void;
  /** What the list shows (search, filter, sort): drawing starts again from one step when it changes. */
  cleAffichage?: string;
  onBasculerTout: () => void;
  onBasculer: (id: string) => void;
  onTrier: (cle: string) => void;
  onOuvrir: (fiche: ValeursFiche) => void;
  onMenu: (id: string) => void;
}

interface ProprietesLigne {
  fiche: ValeursFiche;
  module: Module;
  colonnes: readonly ColonneMobile[];
  devise: string;
  coche: boolean;
  rappels: Pick<ProprietesTableauTelephone, "onBasculer" | "onOuvrir" | "onMenu">;
}

const LigneTelephone = memo(function LigneTelephone({ fiche, module, colonnes, devise, coche, rappels }: ProprietesLigne) {
  const id = String(fiche.id ?? "");
  const ouvrir = () => rappels.onOuvrir(fiche);
  return (
    <tr>
      <td className="moltra-col-chk">
        <input
          type="checkbox"
          className="moltra-checkbox"
          aria-label={`Sélectionner ${texte_premiere_valeur(fiche, colonnes[0]?.cle) || id}`}
          checked={coche}
          onChange={() => rappels.onBasculer(id)}
        />
      </td>
      {colonnes.map((colonne, i) => {
        const valeur = fiche[colonne.cle];
        if (colonne.type === "statut") {
          const t = valeur === undefined || valeur === null ? "" : String(valeur);
          return (
            <td key={colonne.cle} className="centre" onClick={ouvrir}>
              <span className={`moltra-badge moltra-badge-mob ${couleur_statut(t)}`.trim()} title={t}>
                {statut_court(t)}
              </span>
            </td>
          );
        }
        if (colonne.estMontant) {
          return (
            <td key={colonne.cle} className="num" style={{ whiteSpace: "nowrap" }} onClick={ouvrir}>
              {formater_montant(nombre_lu(valeur) ?? 0, devise)}
            </td>
          );
        }
        const champ = module.champs.find((c) => c.cle === colonne.cle) ?? {
          cle: colonne.cle,
          libelle: colonne.cle,
          type: colonne.type,
        };
        const t = texte_valeur_champ(champ, valeur, devise);
        return (
          <td
            key={colonne.cle}
            className={`moltra-td-ref-mob${colonne.align === "right" ? " num" : colonne.align === "center" ? " centre" : ""}`}
            onClick={ouvrir}
          >
            <span className="moltra-cell-mob-txt" title={t}>
              {t}
            </span>
            {i === 0 && fiche.est_exemple === true ? (
              <span className="moltra-ex-tag" title="Exemple pré-rempli">
                EX
              </span>
            ) : null}
          </td>
        );
      })}
      <td className="moltra-col-act">
        <button
          type="button"
          className="moltra-btn moltra-row-menu-btn moltra-btn-compact"
          aria-label={`Actions pour ${cle_affichage_fiche(fiche)}`}
          onClick={() => rappels.onMenu(id)}
        >
          ⋮
        </button>
      </td>
    </tr>
  );
});

export function TableauTelephone(p: ProprietesTableauTelephone) {
  const colonnes = useMemo(() => colonnes_mobiles(p.module, 3), [p.module]);
  const [limite, sentinelle] = useLimiteRendu(p.fiches, p.lignesInitiales, p.onLignesDessinees, p.cleAffichage);
  const { onBasculer, onOuvrir, onMenu } = p;
  const rappels = useMemo(() => ({ onBasculer, onOuvrir, onMenu }), [onBasculer, onOuvrir, onMenu]);
  const toutCoche = p.fiches.length > 0 && p.selection.size === p.fiches.length;
  const totaux = totaux_colonnes(p.fiches, colonnes);
  return (
    <div className="moltra-table-wrap moltra-table-wrap-mobile" data-mobile-table="1">
      <table className="moltra-table moltra-table-mobile">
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
            {colonnes.map((colonne) => (
              <th
                key={colonne.cle}
                className={colonne.align === "right" ? "num" : colonne.align === "center" ? "centre" : undefined}
                aria-sort={p.triColonne === colonne.cle ? (p.triSens === "asc" ? "ascending" : "descending") : undefined}
                onClick={() => p.onTrier(colonne.cle)}
              >
                {colonne.libelleCourt}
                {p.triColonne === colonne.cle ? (p.triSens === "asc" ? " ▲" : " ▼") : ""}
              </th>
            ))}
            <th className="moltra-col-act" aria-label="Actions">
              ⋮
            </th>
          </tr>
        </thead>
        <tbody>
          {p.fiches.slice(0, limite).map((fiche) => {
            const id = String(fiche.id ?? "");
            return (
              <LigneTelephone
                key={id}
                fiche={fiche}
                module={p.module}
                colonnes={colonnes}
                devise={p.devise}
                coche={p.selection.has(id)}
                rappels={rappels}
              />
            );
          })}
        </tbody>
        {totaux ? (
          <tfoot>
            <tr className="moltra-table-total-row">
              <td className="moltra-col-chk" />
              {colonnes.map((colonne, i) => (
                <td key={colonne.cle} className={colonne.estMontant ? "num" : undefined}>
                  {colonne.estMontant
                    ? formater_montant(totaux[colonne.cle] ?? 0, p.devise)
                    : i === 0
                      ? `Total (${p.fiches.length})`
                      : ""}
                </td>
              ))}
              <td className="moltra-col-act" />
            </tr>
          </tfoot>
        ) : null}
      </table>
      <Sentinelle reste={p.fiches.length - limite} onElement={sentinelle} />
    </div>
  );
}
