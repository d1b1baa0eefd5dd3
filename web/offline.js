// Offline and updates: the service worker (sw.js) keeps this build of the site for
// visits without the network. A newer build that it finds on the server waits until
// the player asks for it: the page says it is ready, and reloads only on a press.
const notice = document.getElementById('update');
const reloadButton = document.getElementById('update-button');
let reloadAsked = false;

function offerUpdate(registration) {
  if (notice.hidden === false) return;
  notice.hidden = false;
  reloadButton.onclick = () => {
    reloadAsked = true;
    reloadButton.disabled = true;
    const waiting = registration.waiting;
    if (!waiting) {
      location.reload();  // taken over already, by another page's press
      return;
    }
    // A page that no build controls (a first visit) hears of no change of control.
    if (!navigator.serviceWorker.controller) {
      waiting.addEventListener('statechange', () => {
        if (waiting.state === 'activated') location.reload();
      });
    }
    waiting.postMessage('take over');
  };
  window.dispatchEvent(new Event('resize'));  // the panel that holds the notice may need more room
}

// Registered once the game runs, so that its downloads wait for the game's own. A build
// that installs beside the one in use (this page's, or none on a first visit that the
// server has changed since) is a new version.
export function keepForOffline() {
  if (!('serviceWorker' in navigator) || !window.isSecureContext) return;
  navigator.serviceWorker.addEventListener('controllerchange', () => {
    if (reloadAsked) location.reload();
  });
  navigator.serviceWorker.register('sw.js').then(registration => {
    const watch = worker => worker && worker.addEventListener('statechange', () => {
      if (worker.state === 'installed' && registration.active) offerUpdate(registration);
    });
    if (registration.waiting && registration.active) offerUpdate(registration);
    watch(registration.installing);
    registration.addEventListener('updatefound', () => watch(registration.installing));
    if (navigator.onLine) registration.update().catch(() => {});
  }).catch(error => console.warn('Kvadrel: the page will not play offline:', error));
}
