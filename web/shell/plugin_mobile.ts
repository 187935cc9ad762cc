// Page side of the mobile wrapper: the shape of its native plugin
// `MoltraNative`, its back-button plugin `App`, and the two listener
// lifecycles the page owns (update progress, back button).

export interface PageRendueNative {
  dataUrl: string;
  widthPx: number;
  heightPx: number;
}

export interface ProgressionMaj {
  receivedBytes: number;
  totalBytes: number;
  pct: number;
}

export interface PoigneeEcouteur {
  remove(): unknown;
}

/** Capacitor hands back the handle directly or as a promise, by version. */
export type PoigneeOuPromesse = PoigneeEcouteur | Promise<PoigneeEcouteur>;

/** Methods answer a promise; a rejection is a failure. Every method may be missing on an older wrapper. */
export interface PluginMoltraNative {
  saveFile?(a: { filename: string; mimeType: string; base64: string; folder: string; openAfter: boolean }): Promise<{ path?: string }>;
  printPdf?(a: { filename: string; base64: string; jobName: string; orientation: string }): Promise<unknown>;
  openWhatsApp?(a: { url: string }): Promise<unknown>;
  renderPdfPages?(a: { base64: string; maxWidth: number }): Promise<{ pages?: unknown }>;
  shareFile?(a: { filename: string; mimeType: string; base64: string; title: string; folder: string }): Promise<unknown>;
  startWifiServer?(a: { port: number; snapshotJson: string }): Promise<{ json?: string }>;
  stopWifiServer?(): Promise<unknown>;
  wifiServerStatus?(): Promise<{ json?: string }>;
  updateWifiSnapshot?(a: { snapshotJson: string }): Promise<{ json?: string }>;
  decideWifiJoinRequest?(a: { demandeId: string; accepter: boolean }): Promise<{ json?: string }>;
  pullWifiMutations?(): Promise<{ json?: string }>;
  revokeWifiSession?(a: { token: string }): Promise<unknown>;
  discoverWifiMaster?(a: { pkg: string; code: string }): Promise<{ json?: string }>;
  getUpdateManifest?(a: { url: string }): Promise<{ status?: number; body?: string; error?: string }>;
  downloadAndInstallUpdate?(a: { url: string; filename: string; expectedSha256: string }): Promise<ReponseInstallationMaj>;
  installVerifiedApk?(a: { path: string; expectedSha256: string }): Promise<{ ok?: boolean; permissionRequired?: boolean; message?: string }>;
  addListener?(evenement: "updateProgress", gestionnaire: (p: ProgressionMaj) => void): PoigneeOuPromesse;
}

export interface ReponseInstallationMaj {
  ok?: boolean;
  launched?: boolean;
  permissionRequired?: boolean;
  path?: string;
  message?: string;
}

export interface PluginApp {
  addListener?(evenement: "backButton", gestionnaire: () => void): PoigneeOuPromesse;
}

export interface CapacitorGlobal {
  isNativePlatform?: () => boolean;
  Plugins?: { MoltraNative?: PluginMoltraNative; App?: PluginApp };
}

declare global {
  interface Window {
    Capacitor?: CapacitorGlobal;
    /** Set to true by whatever handled a back press (shell chain, A4 viewer). */
    __moltraBackHandled?: boolean;
  }
}

function retirer(poignee: PoigneeOuPromesse | undefined): Promise<void> {
  return Promise.resolve(poignee)
    .then((p) => {
      p?.remove();
    })
    .catch(() => undefined);
}

/**
 * Downloads and installs an update through the plugin. With a progress
 * handler, "updateProgress" is listened to just for the length of the call.
 * Rejects as the plugin does; the caller turns that into its message.
 */
export async function telecharger_et_installer_maj_mobile(
  plugin: PluginMoltraNative,
  demande: { url: string; filename: string; expectedSha256: string },
  surProgression?: (p: ProgressionMaj) => void,
): Promise<ReponseInstallationMaj> {
  if (typeof plugin.downloadAndInstallUpdate !== "function") {
    throw new Error("downloadAndInstallUpdate indisponible");
  }
  // A listener that cannot be added costs the progress bar, not the update.
  let poignee: PoigneeOuPromesse | undefined;
  if (surProgression && typeof plugin.addListener === "function") {
    try {
      poignee = plugin.addListener("updateProgress", surProgression);
    } catch {
      poignee = undefined;
    }
  }
  try {
    await Promise.resolve(poignee).catch(() => undefined);
    return await plugin.downloadAndInstallUpdate(demande);
  } finally {
    await retirer(poignee);
  }
}

/**
 * Registers the page's back chain for the wrapper's back button when the
 * `App` plugin offers it. Answers the function that removes the listener
 * (a no-op when nothing was registered).
 */
export function ecouter_bouton_retour_mobile(chaine: () => void): () => void {
  let app: PluginApp | undefined;
  try {
    app = typeof window === "undefined" ? undefined : window.Capacitor?.Plugins?.App;
  } catch {
    app = undefined;
  }
  if (!app || typeof app.addListener !== "function") return () => undefined;
  let poignee: PoigneeOuPromesse | undefined;
  try {
    poignee = app.addListener("backButton", chaine);
  } catch {
    return () => undefined;
  }
  let retire = false;
  return () => {
    if (retire) return;
    retire = true;
    void retirer(poignee);
  };
}
