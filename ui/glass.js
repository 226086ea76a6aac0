// Frosted glass for hosts whose web view blends with the desktop; Windows draws none.
(function () {
  'use strict';
  if (window.hubPlatform === 'win') return;
  if (window.CSS && CSS.supports('backdrop-filter', 'blur(1px)')) {
    document.documentElement.classList.add('lgw');
  }
})();
