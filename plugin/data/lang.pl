# Teksty wtyczki Orvanta, polski. Jeden wiersz "klucz=wartość", UTF-8; "\n" to nowy wiersz.
# Wartość, którą wtyczka uzupełnia nazwą lub liczbą, kończy się własną spacją lub dwukropkiem.

# Wstążka
button_login=Zaloguj
button_logout=Wyloguj
hint_not_logged=Nie zalogowano do Orvanta
button_select_project=Wybierz projekt
button_open_ifc=Otwórz IFC
button_add_ifc=Dodaj IFC do modelu
button_put_ifc=Wyślij IFC

# Polecenia
title_authorization=Autoryzacja Orvanta
please_authorize=Zaloguj się do Orvanta w otwartym oknie przeglądarki, a potem naciśnij OK.
title_auth_failed=Logowanie nieudane
loading_files=Wczytywanie plików projektu
confirm_upload_file=Wysłać plik %s do bieżącego projektu?
text.Error=Błąd
text.Warning=Ostrzeżenie

# Komunikaty i transfery
title_error=Błąd
title_success=Sukces
title_info=Informacja
progress_downloading=Pobieranie
progress_uploading=Wysyłanie
progress_cancelling=Anulowanie...
auth_required=Najpierw zaloguj się do Orvanta.
no_project_selected=Najpierw wybierz projekt.
api_not_initialized=Połączenie z Orvanta nie jest gotowe.
no_projects_found=Nie wybrano projektu.
file_exists=Ten plik jest już w projekcie: 
auth_failed=Logowanie do Orvanta nie powiodło się.
progress_title=Orvanta
progress_preparing=Przygotowanie...
progress_cancel=Anuluj
progress_close=Zamknij
progress_completed=Zakończono
progress_error=Błąd
failed_get_user_data=Nie udało się odczytać danych użytkownika z Orvanta.
found_ifc_downloading=Znaleziono jeden plik IFC, zostanie pobrany: 
no_ifc_files=Projekt nie ma plików IFC.
project_empty=Projekt nie ma żadnych wkładów.
title_api_error=Błąd Orvanta
api_error=Orvanta zgłosiła błąd: 
invalid_json=Nie można odczytać odpowiedzi platformy.
server_error=Błąd serwera: 
no_server_response=Brak odpowiedzi serwera.
unexpected_error=Nieoczekiwany błąd: 
invalid_file_information=Informacje o pliku są niepełne.
file_save_error=Nie można zapisać pliku: 
direct_download_failed=Pobieranie nie powiodło się: 
direct_download_error=Błąd pobierania: 
file_save_failed=Zapis pliku nie powiódł się.
file_create_error=Nie można utworzyć pliku: 
download_error=Błąd pobierania: 
download_failed=Pobieranie nie powiodło się. 
document_id_not_found=Nie znaleziono dokumentu pliku.
no_documents_found=Wkład nie ma dokumentów.
documents_not_found_in_record=Wkład nie wymienia dokumentów.
cannot_parse_contribution_json=Nie można odczytać danych wkładu.
upload_failed=Wysyłanie nie powiodło się: 
upload_success=Plik został wysłany.
finalize_failed=Nie można zakończyć wysyłania: 
invalid_container_id=Platforma nie podała poprawnego kontenera.
invalid_container_url=Platforma nie podała poprawnego adresu wysyłania.
no_url_response=Platforma nie podała adresu wysyłania.
container_create_failed=Nie można rozpocząć wysyłania: 

# Wybór pliku IFC
ifc_form_title=Pliki IFC
ifc_form_subtitle=Pliki IFC bieżącego projektu
ifc_please_select_file=Wybierz plik.
button_ok=OK
button_cancel=Anuluj
ifc_grid_col_filename=Nazwa pliku
ifc_grid_col_description=Opis
ifc_grid_col_software=Program
ifc_grid_col_size=Rozmiar
ifc_no_files_found=Nie znaleziono plików IFC.
ifc_one_file_found=Znaleziono jeden plik IFC.
ifc_multiple_files_found=Znalezione pliki IFC: 
ifc_select_one_from_list=. Wybierz jeden z listy.
ifc_selected_file=Wybrany plik: 

# Wybór projektu
form_title=Wybierz projekt
form_subtitle=Twoje projekty Orvanta
please_select_project=Wybierz projekt.
select_project=Wybierz projekt z listy.
selected_project=Wybrany projekt: 
project_name=nazwa: 
grid_col_id=Id
grid_col_name=Nazwa
grid_col_desc=Opis
grid_col_owner=Właściciel
