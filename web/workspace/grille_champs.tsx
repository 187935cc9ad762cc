// The adaptive field grid shared by the record form and the quick creation.
import type { ReactNode } from "react";
import { cle_affichage_fiche } from "../data/champs/cle_affichage_fiche";
import { largeurs_champs_formulaire } from "../data/champs/largeurs_telephone";
import { libelles_champs_sans_doublon, optimiser_libelle_champ } from "../data/champs/presentation_champ";
import { ranger_champs_en_lignes } from "../data/champs/rangement_lignes";
import type { Champ, Module, ValeursFiche } from "../data/modules/types";
import { modules_metier } from "../data/modules/modules_metier";
import { element_icone } from "../shell/icone";
import { ChampDate } from "./champ_date";
import { EnveloppeChamp, SaisieChamp, type PlacementAffiche } from "./champ_formulaire";

export interface ProprietesGrilleChamps {
  module: Module;
  champs: readonly Champ[];
  /** Computed values: what the inputs show. */
  valeurs: ValeursFiche;
  devise: string;
  erreurs?: Readonly<Record<string, string>>;
  /** Main form (full inputs, hints, suggestions) or quick creation. */
  principal: boolean;
  /** Id prefix of the inputs, and of the date inputs. */
  prefixeId: string;
  prefixeDate: string;
  placementParDefaut: PlacementAffiche;
  listesReference?: Readonly<Record<string, readonly ValeursFiche[]>>;
  onCreationRapide?: (cle: string, cible: Module) => void;
  onChange: (cle: string, valeur: unknown) => void;
}

export function module_reference(champ: Champ): Module | undefined {
  return champ.reference ? modules_metier.find((m) => m.table === champ.reference) : undefined;
}

export function GrilleChamps(p: ProprietesGrilleChamps) {
  const placements = ranger_champs_en_lignes(p.champs);
  const libelles = libelles_champs_sans_doublon(p.champs, p.devise);
  const largeurs = largeurs_champs_formulaire(p.champs, p.devise);
  return (
    <div className="moltra-form-grid" data-agencement-adaptatif="1">
      {p.champs.map((champ) => {
        const placement: PlacementAffiche = placements[champ.cle] ?? p.placementParDefaut;
        const presentation = libelles[champ.cle] ?? optimiser_libelle_champ(champ, p.devise);
        const mobCol = largeurs[champ.cle] ?? "full";
        const valeur = p.valeurs[champ.cle];
        const idSaisie = `${p.prefixeId}${champ.cle}`;
        if (champ.type === "date") {
          return (
            <ChampDate
              key={champ.cle}
              id={`${p.prefixeDate}${champ.cle}`}
              libelle={champ.libelle}
              libelleOptimise={presentation.label}
              obligatoire={!!champ.obligatoire}
              erreurExterne={p.erreurs?.[champ.cle]}
              ratioPct={placement.pourcentage}
              profilLargeur={placement.profil}
              ligneIndex={placement.ligneIndex}
              mobCol={mobCol}
              valeur={valeur === undefined || valeur === null ? "" : String(valeur)}
              onChange={(texte) => p.onChange(champ.cle, texte)}
            />
          );
        }
        const cible = p.principal ? module_reference(champ) : undefined;
        const idListe = cible ? `dl-${p.module.id}-${champ.cle}` : undefined;
        let saisie: ReactNode = (
          <SaisieChamp
            id={idSaisie}
            champ={champ}
            valeur={valeur}
            devise={p.devise}
            placeholder={presentation.placeholder}
            decrit={p.principal ? `hint-${champ.cle}` : undefined}
            complet={p.principal}
            avecVide={p.principal}
            listeSuggestions={idListe}
            onChange={(v) => p.onChange(champ.cle, v)}
          />
        );
        if (cible && champ.reference) {
          saisie = (
            <div className="moltra-field-row-plus">
              {saisie}
              <datalist id={idListe}>
                {(p.listesReference?.[champ.reference] ?? []).map((fiche) => {
                  const cle = cle_affichage_fiche(fiche);
                  return <option key={String(fiche.id ?? cle)} value={cle} />;
                })}
              </datalist>
              {p.onCreationRapide ? (
                <button
                  type="button"
                  className="moltra-btn moltra-btn-compact"
                  title={`Créer rapidement : ${cible.objetCentral}`}
                  aria-label={`Créer rapidement : ${cible.objetCentral}`}
                  onClick={() => p.onCreationRapide?.(champ.cle, cible)}
                >
                  {element_icone("ajouter", 18)}+
                </button>
              ) : null}
            </div>
          );
        }
        return (
          <EnveloppeChamp
            key={champ.cle}
            champ={champ}
            presentation={presentation}
            placement={placement}
            mobCol={mobCol}
            idSaisie={idSaisie}
            erreur={p.erreurs?.[champ.cle]}
            aideVisible={p.principal}
          >
            {saisie}
          </EnveloppeChamp>
        );
      })}
    </div>
  );
}
