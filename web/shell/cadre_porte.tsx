// The frame around the gates (join, setup, unlock): the logos and the
// product name, nothing to navigate with.
import type { ReactNode } from "react";
import { config_application, logo_editeur } from "../data/config_application";

export function LogoApplication() {
  return <img className="moltra-app-hdr-logo" src="./favicon.svg" alt={`Logo HDR ${config_application.nom}`} />;
}

export function PuceLogoEditeur({ alt }: { alt: string }) {
  return (
    <span
      className="moltra-desktop-only"
      style={{
        display: "inline-flex",
        flex: "none",
        alignItems: "center",
        padding: "3px 8px",
        background: "#FFFFFF",
        border: "1px solid var(--moltra-border)",
        borderRadius: 8,
      }}
    >
      <img src={logo_editeur} alt={alt} style={{ height: 22, width: "auto", display: "block" }} />
    </span>
  );
}

export function CadrePorte({ children, testid }: { children?: ReactNode; testid: string }) {
  return (
    <div className="moltra-shell" data-testid={testid}>
      <header className="moltra-header">
        <div>
          <LogoApplication />
          <PuceLogoEditeur alt="Logo MOLTRA" />
          <h1 className="moltra-header-title">{config_application.nom}</h1>
        </div>
      </header>
      {children}
    </div>
  );
}
