// The one place that lists the screens mounted in the frame. A screen that
// is not listed here has no menu entry anywhere: add its row when it exists.
import type { ReactNode } from "react";
import { module_par_id, modules_metier } from "../data/modules/modules_metier";
import { EspaceModule } from "../workspace/espace_module";
import type { ContexteEcran } from "./contexte_ecran";
import type { CleEcran } from "./navigation";

export type RenduEcran = (contexte: ContexteEcran) => ReactNode;

/** Screens by key of the screen table. "contrats" is never shown. */
export const ecrans_montes: Partial<Record<Exclude<CleEcran, "contrats">, RenduEcran>> = {
  module: (c) => {
    const config = module_par_id(c.module_courant) ?? modules_metier[0];
    return (
      <EspaceModule
        key={config.id}
        config={config}
        utilisateur={c.compte.identifiant}
        role={c.compte.role}
        devise={c.structure.devise}
        structure={c.structure}
        modeFormation={c.mode_formation}
        tablesExternes={c.mode_secondaire ? c.tables_recues : undefined}
        // No training shortcut until the training banner exists: without it a
        // manager could not see that training mode is on, nor leave it.
        onDonneesModifiees={() => void c.rafraichir_compteurs()}
        onDirtyChange={c.definir_formulaire_modifie}
        onVueChange={c.definir_vue_module}
      />
    );
  },
};

/** The join screen of the secondary gate, once it exists. */
export const ecran_rejoindre_monte = null as ((proprietes: ProprietesRejoindre) => ReactNode) | null;

export interface ProprietesRejoindre {
  structureNom?: string;
  inviteParam: string;
  messageInitial: string;
  onQuitterModeSecondaire?: () => void;
  onConnecteWifi: (session: unknown) => void;
}

export function ecran_monte(ecran: CleEcran): boolean {
  return ecran !== "contrats" && ecrans_montes[ecran] !== undefined;
}
